/*
 * Measures a 256 MiB template download through the store page against curl followed by md5sum on
 * the same URL. The fixture serves the file from memory and computes its MD5 once. Each round runs
 * both contenders in turn and deletes what they wrote, while the shell process is also watched for
 * peak memory and for the longest wait of a page call.
 */
#include "measure.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"

#include <httplib.h>

#include <unistd.h>

using namespace bench;
using namespace test;

namespace {

constexpr int kFileSize = 256 * 1024 * 1024;
constexpr size_t kPieceSize = size_t(1024) * 1024;
constexpr int kRounds = 5;

class LargeDownload : public testing::Test
{
protected:
    void SetUp() override
    {
        store.server().http().Get("/large.docx", [this](const httplib::Request &,
                                                        httplib::Response &response) {
            response.set_content_provider(
                kFileSize, "application/octet-stream",
                [this](size_t offset, size_t length, httplib::DataSink &sink) {
                    // httplib calls this again with a higher offset until the whole size is sent,
                    // so the 256 MiB go out in pieces of at most 1 MiB.
                    return sink.write(m_bytes.constData() + offset, std::min(length, kPieceSize));
                });
        });
        store.start();
    }

    QJsonValue downloadInPage(int round)
    {
        // The round serves as the task's id, so the polling script cannot take an earlier round's
        // finished task for this one.
        const QJsonObject request{{"wdid", QString::number(round)},
                                  {"name", "Large"},
                                  {"url", store.url("/large.docx")},
                                  {"md5", m_md5},
                                  {"size", kFileSize},
                                  {"autoOpen", false}};
        QJsonValue task = store.page().eval(
            "await "
            + downloadMeasuringScript("downloadTemplate", request, request["wdid"].toString()));
        EXPECT_EQ(task["status"], 5) << task["description"].toString();
        // The task's name is the path of the downloaded file.
        discard(task["name"].toString());
        return task;
    }

    double curlAndMd5sum()
    {
        const QString path = sandboxPath("large.docx");
        const double elapsed = millisecondsOf([&] {
            // After -c, sh takes the first argument as $0 and the next as $1, here the URL and the
            // path. The && makes a failure of either program fail the check.
            EXPECT_EQ(
                QProcess::execute("sh", {"-c", R"(curl -sf -o "$1" "$0" && md5sum "$1" >/dev/null)",
                                         store.url("/large.docx"), path}),
                0);
        });
        discard(path);
        return elapsed;
    }

private:
    /// So that no measurement pays for the disk work of the one before it.
    static void discard(const QString &path)
    {
        QFile::remove(path);
        // Waits for pending disk writes.
        sync();
    }

    // Must stay above m_md5: members are initialised in the order of their declaration, and the
    // MD5 is computed from these bytes.
    const QByteArray m_bytes{kFileSize, 'x'};
    const QString m_md5 = md5Of(m_bytes);

protected:
    // Declared last and so destroyed first, while the bytes that its server sends still exist.
    TestStore store;
};

} // namespace

TEST_F(LargeDownload, AgainstCurlAndMd5sum)
{
    ShellProcess shell({"--store", store.url()});
    store.page().completeBridge();
    // VmHWM is the process's highest resident size so far. A peak of 300 MiB before and 320 after
    // is a growth of 20.
    const double peakBefore = memoryMiB(shell.processId(), "VmHWM");

    std::vector<double> ours;
    std::vector<double> baseline;
    double longestCall = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QJsonValue task = downloadInPage(round);
        ours.push_back(task["elapsed"].toDouble());
        longestCall = std::max(longestCall, task["longestCall"].toDouble());
        baseline.push_back(curlAndMd5sum());
    }
    reportRatio("256 MiB template with its MD5 / curl, then md5sum", median(ours), median(baseline),
                0.9);
    reportFigure("growth of the shell's peak memory meanwhile",
                 memoryMiB(shell.processId(), "VmHWM") - peakBefore, 32, "MiB");
    reportFigure("longest wait of a call meanwhile", longestCall, 50, "ms");
}
