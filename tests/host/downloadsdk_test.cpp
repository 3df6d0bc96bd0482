/*
 * Runs KBexilResNetworkSDK against a local server and checks its callbacks, its failure details
 * and the files left in the target folder. start() records each download's callbacks in a
 * Download, and fetch() also waits for its end. The server's path prefixes choose how it behaves;
 * /held/ stops halfway until release() is called, which leaves time to cancel, to change files or
 * to start other downloads. filesBelow() is compared with exact lists in many tests, so a
 * forgotten partial file makes them fail.
 */
#include "mrvlite/net/kbexilresnetworksdk.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "tolmar/files.h"
#include "tolmar/filestamp.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QThread>

#include <httplib.h>

#include <csignal>
#include <deque>
#include <sys/resource.h>

using namespace kbexilresnetwork;
using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

struct Download
{
    QString id;
    QVector<int> percents;
    QString savedPath;
    std::optional<DownloadFailInfo> failure;

    // A download ends with either a failure or a saved path. After a cancel neither is set, so
    // this stays false.
    bool hasEnded() const { return failure || !savedPath.isEmpty(); }
};

class DownloadSdk : public testing::Test
{
protected:
    DownloadSdk() { server.add("a.bin", bytes); }

    DownloadArgs request(const QString &path, const QString &name = "a.bin") const
    {
        DownloadArgs args;
        // A path that starts with "/" is completed with the server's address; anything else,
        // including the empty string, is passed on as it is.
        args.urls = QStringList{path.startsWith('/') ? server.url(path) : path};
        args.savePath = folder + '/' + name;
        args.mode = DownloadMode::Verified;
        return args;
    }

    /// As a caller that judged whatever lies at the save path now to be replaceable.
    Download &start(DownloadArgs args)
    {
        // The stamp describes the save path at this moment, also when no file is there. A file
        // that appears or changes later no longer matches, and the download must not replace it.
        args.judged.replaceable = tolmar::fileStampOf(args.savePath);
        // The callbacks keep a reference to this element. A deque leaves its elements in place
        // when more are added at the end, whereas a vector could move them.
        Download &download = downloads.emplace_back();
        download.id = KBexilResNetworkSDK::getInstance()->startDownload(
            args, [&](const QString &, const auto &info) { download.savedPath = info.savePath; },
            [&](const QString &, int percent) { download.percents.append(percent); },
            [&](const QString &, const auto &info) { download.failure = info; });
        return download;
    }

    Download &fetch(const DownloadArgs &args)
    {
        Download &download = start(args);
        EXPECT_TRUE(waitFor([&] { return download.hasEnded(); }));
        return download;
    }

    // Returns while the transfer is under way: the server has sent half and holds back the rest.
    Download &fetchHalf(const QString &name)
    {
        Download &download = start(request("/held/a.bin", name));
        EXPECT_TRUE(waitFor([&] { return download.percents.contains(50); }));
        return download;
    }

    // 10 * 600,000 = 6,000,000 bytes.
    const QByteArray bytes = QByteArray("0123456789").repeated(600000);
    // Neither part of this path is created by the fixture, so a download has to create the
    // folders.
    const QString folder = sandboxPath("new/folder");
    std::deque<Download> downloads;
    FileServer server;
};

} // namespace

TEST_F(DownloadSdk, TriesTheAddressesInOrderAndFollowsRedirects)
{
    DownloadArgs args = request("/files/missing");
    // The first three addresses fail in different ways: not found, a scheme that is not supported,
    // and a transfer that is cut off. The fourth succeeds by way of a redirect.
    args.urls << "ftp://host/a.bin" << server.url("/cut/a.bin") << server.url("/moved/a.bin");
    // Upper-case hex must be accepted as well.
    args.md5 = md5Of(bytes).toUpper();
    args.fileSize = bytes.size();

    const Download &download = fetch(args);
    EXPECT_EQ(download.savedPath, args.savePath);
    // Compared with == so that a mismatch does not print six million bytes.
    EXPECT_TRUE(tolmar::readFile(args.savePath) == bytes);
    EXPECT_THAT(filesBelow(folder), ElementsAre("a.bin"));
    EXPECT_EQ(download.percents.last(), 100);
    // adjacent_find returns the end when no two neighbours are equal, so the same percentage is
    // not reported twice in a row.
    EXPECT_EQ(std::adjacent_find(download.percents.begin(), download.percents.end()),
              download.percents.end());
}

TEST_F(DownloadSdk, SaysWhyItFailedAndLeavesNoFile)
{
    // The last column separates failures that may pass from lasting ones: 503 can be retried, 404
    // cannot. A size one byte above the real one is found at the end of the transfer, while size
    // 10 on /held/ must be refused even though the server never sends the rest.
    const struct
    {
        QString url;
        qint64 size;
        QString md5;
        DownloadError error;
        const char *words;
        bool retryable;
    } cases[] = {
        {"/files/missing", 0, {}, HttpFailure, "404", false},
        {"/busy/a.bin", 0, {}, HttpFailure, "503", true},
        {"/local/a.bin", 0, {}, HttpFailure, "302", false},
        {"/cut/a.bin", 0, {}, ConnectionCut, "closed", true},
        {"/zipped/a.bin", 0, {}, ConnectionCut, "closed", true},
        {"/packed/a.bin", 0, {}, CompressedBody, "compressed", false},
        {"/files/a.bin", bytes.size() + 1, {}, WrongSize, "size", true},
        {"/held/a.bin", 10, {}, WrongSize, "size", true},
        {"/files/a.bin", 0, md5Of("other"), WrongMd5, "MD5", true},
        {"http://127.0.0.1:1/a.bin", 0, {}, NetworkFailure, "connection", true},
        {"/astray/a.bin", 0, {}, NetworkFailure, "connection", true},
        {"file:///etc/passwd", 0, {}, UnsupportedUrl, "http", false},
        {"", 0, {}, UnsupportedUrl, "http", false},
    };
    for (const auto &bad : cases) {
        SCOPED_TRACE(bad.url);
        DownloadArgs args = request(bad.url);
        args.fileSize = bad.size;
        args.md5 = bad.md5;
        // A download that did not fail gives a default info here, so the checks below report it
        // and no empty optional is read.
        const DownloadFailInfo failure = fetch(args).failure.value_or(DownloadFailInfo());
        EXPECT_EQ(failure.errCode, bad.error);
        EXPECT_THAT(failure.errDescription.toStdString(), HasSubstr(bad.words));
        EXPECT_EQ(failure.retryable, bad.retryable);
        EXPECT_THAT(filesBelow(folder), IsEmpty());
    }
    // The first case asked for a missing file, so the front element has the 404. The 4 is the
    // numeric value of HttpFailure.
    EXPECT_THAT(toDownloadFailText(*downloads.front().failure).toStdString(),
                testing::MatchesRegex("errorCode: 4, httpStatusCode: 404, description: .*, url : "
                                      "http.*missing, bMd5Err 0, bUnzipErr 0, errorMsg: .*, "
                                      "content: No such file"));
}

TEST_F(DownloadSdk, FetchesOverHttpsOnlyFromATrustedServer)
{
    const QString pem = sandboxPath("server.pem");
    const QString command = "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                            "-subj /CN=localhost -keyout";
    // The key and the self-signed certificate go into the same file, which is why pem is given
    // twice to the server.
    ASSERT_EQ(QProcess::execute("openssl", command.split(' ') << pem << "-out" << pem), 0);
    httplib::SSLServer secure(qPrintable(pem), qPrintable(pem));
    secure.Get("/a", [](const auto &, auto &response) { response.set_content("a", "text/plain"); });
    // The system picks a free port. It is bound before the thread starts, so the port is known and
    // clients can already connect.
    const int port = secure.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { secure.listen_after_bind(); });

    const DownloadArgs args = request(QString("https://localhost:%1/a").arg(port));
    EXPECT_EQ(fetch(args).failure.value_or(DownloadFailInfo()).errCode, NetworkFailure);

    // The changed default holds for the whole process. With the certificate among the trusted
    // ones, the request that failed above succeeds.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.setCaCertificates(QSslCertificate::fromPath(pem));
    QSslConfiguration::setDefaultConfiguration(trusting);
    EXPECT_EQ(fetch(args).savedPath, args.savePath);

    // stop() makes the listening call return, which join() waits for. Destroying a thread that was
    // not joined would end the process.
    secure.stop();
    listener.join();
}

TEST_F(DownloadSdk, LeavesThePackagesMd5ToItsInstaller)
{
    DownloadArgs args = request("/files/a.bin");
    // This MD5 does not fit the downloaded bytes. In Verified mode such a mismatch is a WrongMd5
    // failure, but in Package mode the file is saved.
    args.md5 = md5Of("the unpacked file");
    args.mode = DownloadMode::Package;
    EXPECT_EQ(fetch(args).savedPath, args.savePath);
}

TEST_F(DownloadSdk, KeepsTheOldFileWhenTheDiskIsFull)
{
    const DownloadArgs args = request("/files/a.bin");
    writeFile(args.savePath, "old");
    // A write beyond the size limit raises this signal, which kills the process by default. When
    // it is ignored, the write fails with "File too large" instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The guard copies the limit, so it has to be made before the next line lowers it.
    const auto restore = qScopeGuard([limit] { setrlimit(RLIMIT_FSIZE, &limit); });
    // One byte less than the file needs, so the transfer fails although nearly everything fits.
    limit.rlim_cur = bytes.size() - 1;
    setrlimit(RLIMIT_FSIZE, &limit);

    const DownloadFailInfo failure = fetch(args).failure.value_or(DownloadFailInfo());
    EXPECT_EQ(failure.errCode, WriteFailure);
    EXPECT_THAT(failure.errDescription.toStdString(), HasSubstr("File too large"));
    EXPECT_THAT(filesBelow(folder), ElementsAre("a.bin"));
    EXPECT_EQ(tolmar::readFile(args.savePath), "old");
}

TEST_F(DownloadSdk, LimitsSilenceAndNotTheWholeTransfer)
{
    DownloadArgs slow = request("/slow/a.bin", "slow.bin");
    DownloadArgs silent = request("/held/a.bin");
    // The same limit must let the slow transfer finish and stop the silent one, so it applies to
    // time without data and not to the total.
    slow.timeout = silent.timeout = 1200;
    const Download &stalled = start(silent);

    EXPECT_EQ(fetch(slow).savedPath, slow.savePath);
    ASSERT_TRUE(waitFor([&] { return stalled.failure.has_value(); }));
    EXPECT_EQ(stalled.failure->errCode, ServerSilent);
    EXPECT_THAT(filesBelow(folder), ElementsAre("slow.bin"));
}

TEST_F(DownloadSdk, CancelRemovesThePartialFileAndCallsNothing)
{
    const Download &download = fetchHalf("a.bin");
    // There is one file, under a name other than the final one, so nobody can mistake a half file
    // for a finished one.
    EXPECT_THAT(filesBelow(folder), ElementsAre(testing::Ne("a.bin")));

    EXPECT_TRUE(KBexilResNetworkSDK::getInstance()->cancelDownload(download.id));
    // The id is no longer known after the first cancel, so a second one returns false.
    EXPECT_FALSE(KBexilResNetworkSDK::getInstance()->cancelDownload(download.id));
    EXPECT_TRUE(waitFor([&] { return filesBelow(folder).isEmpty(); }));
    // Neither the success nor the failure callback may have run.
    EXPECT_FALSE(download.hasEnded());
}

TEST_F(DownloadSdk, ACancelAfterTheFileIsInPlaceRemovesIt)
{
    const Download &download = start(request("/files/a.bin"));
    // The transfer ends on its own thread, and tells this one, which is kept busy meanwhile.
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    // This sleeps instead of using waitFor(), which would run events and deliver the end of the
    // download. The cancel has to come after the file is in place but before that news arrives.
    while (!QFile::exists(folder + "/a.bin") && !deadline.hasExpired())
        QThread::msleep(1);
    ASSERT_TRUE(QFile::exists(folder + "/a.bin"));
    EXPECT_TRUE(KBexilResNetworkSDK::getInstance()->cancelDownload(download.id));

    EXPECT_TRUE(waitFor([&] { return filesBelow(folder).isEmpty(); }));
    EXPECT_FALSE(download.hasEnded());
}

TEST_F(DownloadSdk, RemovesWhatAKilledProcessLeftButNotARunningDownload)
{
    // Has the name of a partial file but belongs to no running download.
    writeFile(folder + "/.halix-0123.part", "half");
    const Download &running = fetchHalf("first.bin");
    // This download into the same folder clears the leftover. The half file of the first one must
    // survive it, or that one could not finish after release().
    fetch(request("/files/a.bin", "second.bin"));

    server.release();
    ASSERT_TRUE(waitFor([&] { return running.hasEnded(); }));
    EXPECT_THAT(filesBelow(folder), ElementsAre("first.bin", "second.bin"));
}

TEST_F(DownloadSdk, WorksThroughMoreTasksThanItRunsAtOnce)
{
    server.add("small", "small");
    // The files are named 0 to 49, so the final count of 50 shows that no download was lost or
    // left a partial file.
    for (int index = 0; index < 50; ++index)
        start(request("/files/small", QString::number(index)));
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(downloads.begin(), downloads.end(), std::mem_fn(&Download::hasEnded));
    }));
    EXPECT_EQ(filesBelow(folder).size(), 50);
}

TEST_F(DownloadSdk, NeverWritesAmongTheSuitesSettingsOrCode)
{
    // The first path has to be resolved before it is judged: it starts in templates but ends in
    // settings by way of "..".
    for (const QString &path : {profilePath("templates/../settings/deployment.json"),
                                sandboxPath("suite/addons/new/new.so")}) {
        DownloadArgs args = request("/files/a.bin");
        args.savePath = path;
        EXPECT_EQ(fetch(args).failure.value_or(DownloadFailInfo()).errCode, WriteFailure) << path;
        EXPECT_NE(tolmar::readFile(path), bytes);
    }
}

TEST_F(DownloadSdk, ReplacesNoFileThatAppearedOrChangedWhileItWasFetched)
{
    // Written before the downloads start, so their stamps describe these old files. "appeared.bin"
    // starts with no file at all.
    writeFile(folder + "/edited.bin", "old");
    writeFile(folder + "/kept.bin", "old");
    const Download &appeared = fetchHalf("appeared.bin");
    const Download &edited = fetchHalf("edited.bin");
    const Download &kept = fetchHalf("kept.bin");
    // Both changes fall between the start and the end of the transfers, when the stamps are
    // already taken.
    writeFile(folder + "/appeared.bin", "the user's");
    writeFile(folder + "/edited.bin", "the user's edit");
    server.release();
    ASSERT_TRUE(
        waitFor([&] { return appeared.hasEnded() && edited.hasEnded() && kept.hasEnded(); }));

    for (const Download *refused : {&appeared, &edited}) {
        ASSERT_TRUE(refused->failure);
        EXPECT_EQ(refused->failure->errorCode, WriteFailure);
    }
    EXPECT_EQ(tolmar::readFile(folder + "/appeared.bin"), "the user's");
    EXPECT_EQ(tolmar::readFile(folder + "/edited.bin"), "the user's edit");
    // This file still matched its stamp at the end, so it was replaced.
    EXPECT_EQ(tolmar::readFile(folder + "/kept.bin"), bytes);
    EXPECT_THAT(filesBelow(folder), ElementsAre("appeared.bin", "edited.bin", "kept.bin"));
}
