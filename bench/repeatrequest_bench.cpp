/*
 * Measures how quickly a page's request for a template is met when the 1 GiB file is already on
 * disk, for the store's and the library's API. Without a recorded MD5 the time is held against
 * md5sum on the same file; with one it must stay under a fixed limit. The file is written once for
 * the suite, and each request's task is cancelled afterwards so that the next starts anew.
 */
#include "common/writtenfiles.h"
#include "library/khalixbexillibrarypagejsapi.h"
#include "measure.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/fileserver.h"
#include "support/profile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <unistd.h>

using namespace bench;
using namespace test;

namespace {

constexpr qint64 kFileSize = qint64(1) << 30;
constexpr int kPieceSize = 1 << 20;
constexpr int kRounds = 3;

/// A template of 1 GiB that the add-on downloaded before, asked for again by a page that has no
/// task for it, as after a restart. The store core's MD5 check is on.
class RepeatRequest : public testing::Test
{
protected:
    // Runs once for both tests, which share the file and its MD5.
    static void SetUpTestSuite()
    {
        setStoreCoreConfig(R"({"64963": {"enable": true}})");
        const QByteArray piece(kPieceSize, 'x');
        QFile file(writeFile(path(), {}));
        QCryptographicHash hash(QCryptographicHash::Md5);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 1024 pieces of 1 MiB, hashed as they are written, so the whole file is never held in
        // memory.
        for (qint64 written = 0; written < kFileSize; written += kPieceSize) {
            ASSERT_EQ(file.write(piece), kPieceSize);
            hash.addData(piece);
        }
        file.close();
        // Without this, writing the file back to disk could run on into the first measurements.
        sync();
        md5() = hash.result().toHex();
    }

    static QString path() { return profilePath("templates/large/Large.docx"); }
    // A function's static, so that the suite's static setup can fill in what the tests read later.
    static QString &md5()
    {
        static QString md5;
        return md5;
    }

    QVariantMap request() const
    {
        // The tests add no file to this server: the URL is there so that a download, if one were
        // started, would show in the request count.
        return {{"wdid", "1"},       {"name", "Large"},   {"url", files.url("/files/large.docx")},
                {"md5", md5()},      {"size", kFileSize}, {"autoOpen", false},
                {"forceOpen", false}};
    }

    /// The time until the page's task has taken the file, once the record knows the file's MD5 or
    /// not; the task is cancelled then, so that the next request finds none.
    template<typename Api>
    double requestAgain(bool isMd5Recorded)
    {
        // Done before the clock starts. The null string stands for an MD5 that is not known.
        writtenfiles::record(path(), isMd5Recorded ? md5() : QString());
        const bool isStore = std::is_same_v<Api, KHalixBexilAPI>;
        const double elapsed = millisecondsOf([&] {
            // The store's answer wraps its value in "result", while the library's is the value
            // itself.
            const QJsonValue answer = isStore ? page.ask("downloadTemplate", request())["result"]
                                              : page.call("downloadTemplate", request());
            EXPECT_NE(answer, "-1");
            // The first item is the page's only task, since the one before was cancelled.
            EXPECT_TRUE(waitFor([&] { return page.call("getDownloadList")[0]["status"] == 5; }));
        });
        // The task must name the existing file, not a second copy beside it.
        EXPECT_EQ(page.call("getDownloadList")[0]["name"], path());
        // The id is the request's wdid.
        page.call("cancelDownload", {{"id", "1"}});
        return elapsed;
    }

    static double md5sum()
    {
        return millisecondsOf([] { EXPECT_EQ(QProcess::execute("md5sum", {path()}), 0); });
    }

    template<typename Api>
    void measure(const char *withoutRecord, const char *withRecord)
    {
        page.serve<Api>(false);
        std::vector<double> hashed;
        std::vector<double> baseline;
        std::vector<double> recorded;
        // md5sum runs between the two requests, so all three meet the machine in a similar state.
        for (int round = 0; round < kRounds; ++round) {
            hashed.push_back(requestAgain<Api>(false));
            baseline.push_back(md5sum());
            recorded.push_back(requestAgain<Api>(true));
        }
        // No request reached the server, so the file on disk answered them all.
        EXPECT_EQ(files.requestCount(), 0);
        // If md5sum takes 2000 ms, the request may take 2200.
        reportRatio(withoutRecord, median(hashed), median(baseline), 1.1);
        reportFigure(withRecord, median(recorded), 50, "ms");
    }

    FileServer files;
    ApiPage page;
};

} // namespace

TEST_F(RepeatRequest, OfTheStore)
{
    measure<KHalixBexilAPI>("store: 1 GiB template on disk, its MD5 not recorded / md5sum",
                            "store: the same, its MD5 recorded");
}

TEST_F(RepeatRequest, OfTheLibrary)
{
    measure<KHalixBexilLibraryPageJSAPI>(
        "library: 1 GiB template on disk, its MD5 not recorded / md5sum",
        "library: the same, its MD5 recorded");
}
