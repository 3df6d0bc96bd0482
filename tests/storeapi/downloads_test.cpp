/*
 * Runs the download calls of a page from the request to the file on disk, against a local
 * FileServer. A call answers with a task id, or with -1 when it starts no task; the tests then
 * poll the page's task list until the task reaches a state, and look at the files, the history and
 * the actions sent to the host. The server's request count tells a real transfer from a file that
 * was reused. CheckedDownloads repeats the setup with a store configuration under which an
 * existing file is compared before it is reused.
 */
#include "common/writtenfiles.h"
#include "khalixium/khalixapplication.h"
#include "sample/documents.h"
#include "storeapi/khalixbexilapi.h"
#include "storeapi/pagesettings.h"
#include "support/apipage.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/window.h"
#include "tolmar/files.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const QVariantMap kProps{{"MRVBexilFrontend", "store"}};

// Each test gets a server, a page and an empty task list of its own. The page is declared last and
// is therefore destroyed first, while the server still exists.
class Downloads : public testing::Test
{
protected:
    Downloads()
    {
        page.serve<KHalixBexilAPI>(false);
        server.add("tpl.docx", document);
    }

    /// A whole request, but for the changes.
    QVariantMap request(const QVariantMap &changes) const
    {
        // The target path comes from two of these values: the file name in the URL gives the
        // folder and the suffix, the name gives the rest. With tpl.docx and Report that is
        // tpl/Report.docx; the query after the question mark plays no part.
        QVariantMap args{{"wdid", "7"},
                         {"name", "Report"},
                         {"url", server.url("/files/tpl.docx?v=2")},
                         {"md5", md5Of(document)},
                         {"size", document.size()}};
        // Inserting a map overwrites keys that exist already, so a change replaces the default of
        // the same name.
        args.insert(changes);
        return args;
    }

    // Gives the task id, or "-1" if no task was started. The call status is "ok" in both cases, so
    // a refusal shows in the result alone.
    QString downloadTemplate(const QVariantMap &changes = {})
    {
        const QJsonValue answer = page.ask("downloadTemplate", request(changes));
        EXPECT_EQ(answer["callstatus"], "ok");
        return answer["result"].toString();
    }

    QJsonArray list() { return page.call("getDownloadList").toArray(); }

    /// The newest task, once this is among its values.
    QJsonValue waitForTask(const char *key, int value)
    {
        // On an empty list the index is -1, for which QJsonArray::at gives an undefined value.
        // That equals no number, so the wait simply goes on until a task is listed.
        const auto newest = [this] { return list().at(list().size() - 1); };
        EXPECT_TRUE(waitFor([&] { return newest()[key] == value; })) << key << ' ' << value;
        return newest();
    }

    /// The path of the finished task's file, within the template folder.
    QString fetchTemplate(const QVariantMap &changes = {})
    {
        // Status 5 is the finished state. The newest task is the one waited for, so a test that
        // starts several has to fetch them one after the other.
        EXPECT_NE(downloadTemplate(changes), "-1");
        return waitForTask("status", 5)["name"].toString().remove(folder);
    }

    // Paths are given relative to the template folder, in the order in which the host was told to
    // open them.
    QStringList opened(const char *operation = "notifyNewFiles") const
    {
        return openedFiles(operation).replaceInStrings(folder, "");
    }

    const QByteArray document = sample::makeDocument(sample::DocumentKind::Docx);
    const QString folder = profilePath("templates/");
    FileServer server;
    ApiPage page;
};

/// The store core reads its files when the first interface is made.
class CheckedDownloads : public Downloads
{
protected:
    // The suite's setup runs before the first fixture is constructed, and so before the
    // constructor of Downloads serves an interface. In a constructor of this class it would come
    // too late, since the base is constructed first.
    static void SetUpTestSuite()
    {
        setStoreCoreConfig(R"({"64963": {"enable": true}})");
        signIn("u1");
    }
};

} // namespace

TEST_F(Downloads, ATemplateIsListedOpenedAndThenReused)
{
    // The origin_name is used instead of the name, and characters that a file name cannot hold are
    // dropped: a/b:c? becomes abc. The custom property has a key that is not taken, so the plain
    // file is opened and no copy is made.
    const QVariantMap args{{"origin_name", "a/b:c?"},
                           {"url", server.url("/held/tpl.docx?v=2")},
                           {"addCustomProps", QVariantMap{{"other", "ignored"}}}};
    EXPECT_NE(downloadTemplate(args), "-1");
    // The held address stops halfway until the server releases it, which gives a steady state to
    // look at: 50 percent, status 0.
    EXPECT_EQ(waitForTask("percent", 50)["status"], 0);
    EXPECT_EQ(page.call("getDownloadListFromDisk")[0]["id"], "7");

    server.release();
    EXPECT_EQ(waitForTask("status", 5),
              json(QString(R"({"id": "7", "name": "%1tpl/abc.docx", "percent": 100, "status": 5,
                               "errCode": 0, "description": "", "retryable": false})")
                       .arg(folder)));
    EXPECT_EQ(tolmar::readFile(folder + "tpl/abc.docx"), document);

    // The finished task's file serves the second request. It is opened and reported again, but
    // there is still one task and one request to the server.
    EXPECT_EQ(downloadTemplate(args), "-1");
    EXPECT_THAT(opened(), ElementsAre("tpl/abc.docx", "tpl/abc.docx"));
    EXPECT_EQ(actions("sendPluginInfoCollect").size(), 2);
    EXPECT_EQ(list().size(), 1);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(Downloads, AnIncompleteRequestStartsNothing)
{
    EXPECT_EQ(page.call("downloadTemplate"), kNoAnswer);
    EXPECT_EQ(page.call("downloadPicture"), kNoAnswer);
    // Names are judged after cleaning: of "?*" nothing is left, and "." and "../" would name a
    // folder instead of a file.
    const QVariantMap refused[] = {
        {{"url", ""}}, {{"name", "?*"}}, {{"name", "."}}, {{"name", "../"}}};
    for (const QVariantMap &changes : refused) {
        EXPECT_EQ(downloadTemplate(changes), "-1");
        EXPECT_EQ(page.call("downloadPicture", request(changes)), "-1");
    }
    // For a picture the wdid becomes a folder name below pictures, so an empty one or one that
    // climbs upwards is refused as well.
    for (const char *id : {"", "..", "../../x"})
        EXPECT_EQ(page.call("downloadPicture", request({{"wdid", id}})), "-1") << id;
    // The name is decoded before it is judged: %2e%2e stands for two dots.
    EXPECT_EQ(page.call("downloadPicture", request({{"name", "%2e%2e"}})), "-1");

    EXPECT_THAT(list(), IsEmpty());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST_F(Downloads, AFailedTaskSaysWhyAndIsReplacedByARetry)
{
    // The transfer itself succeeds here; the task fails on the MD5 of what arrived. That is why it
    // stays at 99 percent: 100 goes with the finished state.
    downloadTemplate({{"md5", md5Of("other")}});
    const QJsonValue failed = waitForTask("status", 6);
    EXPECT_EQ(failed["errCode"], kbexilresnetwork::WrongMd5);
    EXPECT_TRUE(failed["description"].toString().contains("MD5"));
    EXPECT_EQ(failed["retryable"], true);
    EXPECT_EQ(failed["percent"], 99);
    EXPECT_THAT(opened(), IsEmpty());

    // The retry has the same wdid, so it takes the failed task's place in the list. The addresses
    // in subUrls are further sources for the same file.
    EXPECT_EQ(fetchTemplate({{"url", server.url("/busy/tpl.docx")},
                             {"subUrls", QStringList{server.url("/files/tpl.docx")}}}),
              "tpl/Report.docx");
    EXPECT_EQ(list().size(), 1);
}

TEST_F(Downloads, CancelStopsTheTransferAndUnlistsTheTask)
{
    downloadTemplate({{"url", server.url("/held/tpl.docx")}});
    waitForTask("percent", 50);
    // An id that is not listed changes nothing, so the task with id 7 is still there.
    page.call("cancelDownload", {{"id", "8"}});
    EXPECT_EQ(list().size(), 1);

    EXPECT_EQ(page.call("cancelDownload", {{"id", "7"}}), kNoAnswer);
    EXPECT_THAT(list(), IsEmpty());
    // The task leaves the list at once, but the partial file may go a little later, hence the
    // wait.
    EXPECT_TRUE(waitFor([this] { return filesBelow(folder).isEmpty(); }));
}

TEST_F(Downloads, AClosedPageLetsItsTransferEndButOpensNothing)
{
    downloadTemplate({{"url", server.url("/held/tpl.docx")}});
    // This request is made just before the page closes, so that it has no transfer yet. A transfer
    // that is already running is treated differently and may finish.
    page.call("downloadTemplate", request({{"wdid", "8"}, {"name", "Never started"}}));
    page.close();
    // The running transfer no longer hangs on the main window, though it goes on.
    EXPECT_THAT(mainWindow()->findChildren<KBexilDownloader *>(), IsEmpty());

    server.release();
    // The comparison is with the complete list of files, so a file of the second request or a
    // partial one left beside the report would keep it from matching.
    EXPECT_TRUE(waitFor([this] { return filesBelow(folder) == QStringList{"tpl/Report.docx"}; }));
    EXPECT_THAT(opened(), IsEmpty());
}

TEST_F(Downloads, ADoubleClickEndsWithOneFinishedTask)
{
    // The finished file is already in place and known as the add-on's own, so both clicks can be
    // served without the server.
    const QString path = writeOwnFile(folder + "tpl/Report.docx", document);
    page.call("downloadTemplate", request({{"callback", "onAnswer"}}));
    page.call("downloadTemplate", request({{"callback", "onAnswer"}}));

    // Both calls are made before the first answer is awaited. Equal answers mean that the second
    // click was given the task of the first.
    const QJsonValue second = page.waitToHear("onAnswer", 1);
    EXPECT_EQ(second, page.heard("onAnswer").at(0));
    EXPECT_EQ(tolmar::readFile(path), document);
    waitForTask("status", 5);
    EXPECT_EQ(list().size(), 1);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(Downloads, AFileAtThePathIsTakenOnlyAfterTheChecksThatTheRequestAllows)
{
    const QString path = folder + "a.docx";
    const QByteArray stale = "stale";
    // Whether the file was taken as it was; the MD5 switch is off. The file is the add-on's, so a
    // download may replace it.
    const auto takes = [&](const QByteArray &file, bool checkFlag, const QString &md5,
                           qint64 size) {
        writeOwnFile(path, file);
        kbexilresnetwork::DownloadArgs args;
        args.checkFlag = checkFlag;
        args.md5 = md5;
        args.fileSize = size;
        // The downloader is used directly, without a page, so that the flag, the MD5 and the size
        // can be varied one by one.
        KBexilDownloader downloader(args, nullptr);
        const int requestsBefore = server.requestCount();
        QSignalSpy successes(&downloader, &KBexilDownloader::onSuccess);
        downloader.download({server.url("/files/tpl.docx")}, path,
                            kbexilresnetwork::DownloadMode::Verified);
        // Success must not be signalled from within download(), even if the file is simply taken.
        // A caller can thus still use the returned id, or cancel, before it hears anything.
        EXPECT_TRUE(successes.isEmpty() && waitFor([&] { return !successes.isEmpty(); }));
        const bool isTaken = server.requestCount() == requestsBefore;
        // A taken file keeps its bytes, and one that was not taken has been replaced by the
        // document.
        EXPECT_EQ(tolmar::readFile(path), isTaken ? file : document);
        return isTaken;
    };
    // An MD5 without a size does not stop the file from being taken, although it belongs to other
    // content: with the switch off it is not compared.
    EXPECT_TRUE(takes(stale, true, md5Of(document), 0));
    // Without an MD5 a matching size is enough: five bytes are asked for and "stale" has five.
    EXPECT_TRUE(takes(stale, true, {}, stale.size()));
    // With both an MD5 and a size given, even the identical file is fetched again.
    EXPECT_FALSE(takes(document, true, md5Of(document), document.size()));
    EXPECT_FALSE(takes(stale, false, {}, document.size()));
}

TEST_F(Downloads, ADownloadCancelledBeforeItsFileIsTakenDeliversNothing)
{
    const QString path = writeOwnFile(folder + "a.docx", document);
    KBexilDownloader cancelled({}, nullptr);
    KBexilDownloader kept({}, nullptr);
    QSignalSpy cancelledSuccesses(&cancelled, &KBexilDownloader::onSuccess);
    QSignalSpy keptSuccesses(&kept, &KBexilDownloader::onSuccess);
    const auto start = [&](KBexilDownloader &downloader) {
        return downloader.download({server.url("/files/tpl.docx")}, path,
                                   kbexilresnetwork::DownloadMode::Verified);
    };

    // No events are processed between these two lines, so the success is still pending and
    // cancel() can answer true.
    start(cancelled);
    EXPECT_TRUE(cancelled.cancel());
    // The second's success comes after the first's would have, under an id of its own.
    EXPECT_NE(start(kept), cancelled.taskId());
    EXPECT_TRUE(waitFor([&] { return !keptSuccesses.isEmpty(); }));
    EXPECT_TRUE(cancelledSuccesses.isEmpty());
    // Both downloads find the document at the path, so neither needs the server.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(Downloads, OpeningDependsOnTheRequestTheSettingAndTheSuffix)
{
    // Each file gets a wdid of its own, which makes it a separate task instead of a replacement
    // for the one before.
    const auto fetch = [this](const QString &file, QVariantMap changes) {
        changes.insert({{"wdid", file}, {"url", server.add(file, document)}});
        fetchTemplate(changes);
    };
    fetch("portable.PDF", {});
    // What is no document is not even written.
    EXPECT_NE(downloadTemplate({{"wdid", "zip"}, {"url", server.add("archive.zip", document)}}),
              "-1");
    // The request is accepted and gets a task; the suffix makes that task fail afterwards, before
    // even a folder is created.
    EXPECT_EQ(waitForTask("errCode", 8)["status"], 6);
    EXPECT_FALSE(QFile::exists(folder + "archive"));
    // An autoOpen of false in the request wins over forceOpen.
    fetch("quiet.docx", {{"autoOpen", false}, {"forceOpen", true}});
    // The setting holds for the requests that follow. It stops unwanted.docx, while forceOpen
    // still gets forced.xlsx opened.
    setPageSetting("templateAutoOpen", "0");
    fetch("unwanted.docx", {});
    fetch("forced.xlsx", {{"forceOpen", true}});

    // A PDF is passed on to be opened as it is, the other documents as the base of new ones, hence
    // the two operations.
    EXPECT_THAT(opened("notifyOpenFiles"), ElementsAre("portable/Report.PDF"));
    EXPECT_THAT(opened(), ElementsAre("forced/Report.xlsx"));
}

TEST_F(Downloads, DocumentsShareAWindowOfTheirOwnWhenTheHostKeepsThemApart)
{
    setConfig("qlxoffice/headerBarType", 1);
    fetchTemplate();
    fetchTemplate({{"wdid", "8"}, {"name", "Second"}});

    const QList<KHalixMainWindow *> windows = KHalixApplication::instance()->mainWindows();
    // The first document creates a second window beside the main one, and the next document joins
    // it as another tab. An assertion that ends the test is used because last() relies on the
    // count.
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows.last()->tabBar()->count(), 2);
    EXPECT_TRUE(windows.last()->isRunProcess(folder + "tpl/Second.docx"));
}

TEST_F(Downloads, CustomPropertiesGoIntoACopyThatIsOpened)
{
    const QString copy = "tpl/kbexilpage/Report.docx";
    QJsonValue whileEditing;
    // The held address keeps the transfer from ending before the slot below is connected;
    // otherwise the success could be missed.
    downloadTemplate({{"addCustomProps", kProps}, {"url", server.url("/held/tpl.docx")}});
    QObject::connect(mainWindow()->findChild<KBexilDownloader *>(), &KBexilDownloader::onSuccess,
                     [&] { whileEditing = list().at(0); });
    server.release();

    EXPECT_EQ(waitForTask("status", 5)["name"], folder + copy);
    // Between the end of the transfer and the finished copy the task has a status of its own, 2,
    // and stays at 99 percent.
    EXPECT_EQ(whileEditing["status"], 2);
    EXPECT_EQ(whileEditing["percent"], 99);
    // The downloaded file stays byte for byte as it came, so it can still be compared with the
    // requested MD5. The properties go into the copy in the kbexilpage subfolder.
    EXPECT_EQ(tolmar::readFile(folder + "tpl/Report.docx"), document);
    EXPECT_TRUE(tolmar::readFile(folder + copy).contains("docProps/custom.xml"));

    // The second request reuses the copy too, and it is the copy that is opened again.
    EXPECT_EQ(downloadTemplate({{"addCustomProps", kProps}}), "-1");
    EXPECT_THAT(opened(), ElementsAre(copy, copy));
}

TEST_F(Downloads, ADamagedPackageIsOpenedUnchanged)
{
    const QString url = server.add("bad.docx", "not a package");
    // The empty MD5 and the size of 0 replace the values of the sample document, which would make
    // this task fail before the properties are tried.
    EXPECT_EQ(fetchTemplate({{"addCustomProps", kProps}, {"url", url}, {"md5", ""}, {"size", 0}}),
              "bad/Report.docx");
    EXPECT_THAT(opened(), ElementsAre("bad/Report.docx"));
    // The attempt to edit leaves no half-made copy behind in kbexilpage.
    EXPECT_THAT(filesBelow(folder), ElementsAre("bad/Report.docx"));
}

TEST_F(CheckedDownloads, OnlyTheNewestCopyIsComparedAndAMismatchIsReported)
{
    // The first file would match the request, but Report(1).docx is the newest copy and the one
    // compared. It differs, so the download goes to the next free number, 2.
    writeFile(folder + "tpl/Report.docx", document);
    writeFile(folder + "tpl/Report(1).docx", "edited");
    EXPECT_EQ(fetchTemplate({{"subUrls", QStringList{"http://mirror/"}}}), "tpl/Report(2).docx");
    // Now the newest copy is Report(2).docx, which matches. The new task takes it, and the count
    // of requests stays at one.
    EXPECT_EQ(fetchTemplate({{"wdid", "8"}}), "tpl/Report(2).docx");
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(tolmar::readFile(folder + "tpl/Report(1).docx"), "edited");

    // The match of the second request is not reported. The event has both addresses joined by a
    // bar, and the sizes as text: "edited" has 6 bytes.
    const QJsonArray reports = events("bexilshop_public_md5check");
    ASSERT_EQ(reports.size(), 1);
    const QJsonObject expected{{"component", "halix"},
                               {"templateid", "7"},
                               {"userid", "u1"},
                               {"downloadurl", server.url("/files/tpl.docx?v=2|http://mirror/")},
                               {"servermd5", md5Of(document)},
                               {"localmd5", md5Of("edited")},
                               {"serversize", QString::number(document.size())},
                               {"localsize", "6"}};
    EXPECT_EQ(reports.first().toObject(), expected);
}

TEST_F(CheckedDownloads, AListedTaskIsReplacedOnceItsFileHasChanged)
{
    fetchTemplate();
    EXPECT_EQ(downloadTemplate(), "-1");

    // Of the same size, but changed since it was written: the record tells, without hashing.
    writeFile(folder + "tpl/Report.docx", QByteArray(document.size(), 'x'));
    EXPECT_EQ(fetchTemplate(), "tpl/Report(1).docx");
    EXPECT_THAT(logLines("KBexilPageMd5Verifier::run"), IsEmpty());

    // A different size is noticed without hashing as well. Each changed file is kept and the
    // download gets the next number, while the one task in the list is replaced.
    writeFile(folder + "tpl/Report(1).docx", "another size");
    EXPECT_EQ(fetchTemplate(), "tpl/Report(2).docx");
    EXPECT_THAT(logLines("KBexilPageMd5Verifier::run"), IsEmpty());
    EXPECT_EQ(list().size(), 1);
}

TEST_F(CheckedDownloads, TheAddOnsUnchangedFileIsJudgedByItsRecordWithoutBeingRead)
{
    const QString path = folder + "tpl/Report.docx";
    fetchTemplate();
    // A record that does not know the MD5 learns it from the one reading.
    writtenfiles::record(path, {});
    EXPECT_EQ(downloadTemplate(), "-1");
    // The record is given only while the file is unchanged; the empty fallback makes a missing one
    // fail the comparison instead of the program.
    EXPECT_EQ(writtenfiles::unchanged(path).value_or(writtenfiles::Record()).md5, md5Of(document));
    // Without a task: the path is chosen, and the file taken, by the record too.
    ApiPage later;
    // A new page has a task list of its own, so its request does start a task. That task finishes
    // with the file in place, as the request count of one shows.
    later.serve<KHalixBexilAPI>(false);
    EXPECT_NE(later.ask("downloadTemplate", request({}))["result"], "-1");
    EXPECT_TRUE(waitFor([&] { return later.call("getDownloadList")[0]["status"] == 5; }));
    EXPECT_EQ(later.call("getDownloadList")[0]["name"], path);
    EXPECT_EQ(server.requestCount(), 1);

    // Other bytes of the same size, with the modification time put back as a restore does: the
    // change time still tells them from the add-on's file, which is the user's now.
    const QDateTime modified = QFileInfo(path).lastModified();
    const QByteArray edited(document.size(), 'x');
    writeFile(path, edited);
    QFile file(path);
    // A file time can be set only through an open file, and setting it comes after the write,
    // which would otherwise renew it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)
                && file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(fetchTemplate(), "tpl/Report(1).docx");
    EXPECT_EQ(tolmar::readFile(path), edited);
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(Downloads, TheDiskListPrunesTheHistoryUnlessNothingWouldBeLeft)
{
    const auto diskList = [this] { return page.call("getDownloadListFromDisk").toArray(); };
    const QString present = writeFile(folder + "present", "");
    const QJsonObject kept{{"id", "kept"}, {"name", present}};
    const QJsonObject hidden{{"id", "hidden"}, {"name", present}, {"showDownloadHistory", false}};
    const QJsonObject vanished{{"id", "vanished"}, {"name", folder + "vanished"}};

    // Neither record can be shown: one is marked as hidden and the file of the other is gone. The
    // answer is empty, but the stored history keeps both.
    writeDownloadHistory({hidden, vanished}, {});
    EXPECT_THAT(diskList(), IsEmpty());
    EXPECT_EQ(readDownloadHistory({}).size(), 2);

    writeDownloadHistory({hidden, kept, vanished}, {});
    // With one record left to show, the stored history is cut down to it. The hidden record goes
    // too, although its file exists.
    EXPECT_EQ(diskList(), QJsonArray{kept});
    EXPECT_EQ(readDownloadHistory({}), QJsonArray{kept});
}

TEST_F(Downloads, APictureIsFetchedAgainOnlyWhenItsFileIsGone)
{
    // Decoding comes before cleaning: a:%20b%2F?.png turns into "a: b/?.png", and without the
    // colon, slash and question mark it is "a b.png". In the other order the decoded slash would
    // remain.
    const QVariantMap args = request({{"name", "a:%20b%2F?.png"}});
    const QVariantMap picture{{"id", "7"}, {"name", "any"}};
    const QString path = folder + "pictures/7/a b.png";
    EXPECT_NE(page.call("downloadPicture", args), "-1");
    EXPECT_EQ(waitForTask("status", 5)["name"], path);
    // The id finds the picture; the name has to be given but need not match.
    EXPECT_EQ(page.call("isLocalPictureExists", picture), "1");
    EXPECT_EQ(page.call("isLocalPictureExists", {{"id", "7"}}), "0");
    EXPECT_EQ(page.call("downloadPicture", args), "-1");
    EXPECT_EQ(readDownloadHistory({}).at(0)["type"], "picture");
    EXPECT_THAT(opened(), IsEmpty());

    // An unknown id opens nothing, so the one exploreTo comes from the call after it.
    page.call("openLocalPicture", {{"id", "8"}});
    page.call("openPictureDownloadDir", picture);
    EXPECT_EQ(actions("exploreTo"), (QJsonArray{QJsonObject{{"path", folder + "pictures/7"}}}));

    QFile::remove(path);
    EXPECT_EQ(page.call("isLocalPictureExists", picture), "0");
    // The listed task does not count once its file is gone. A new one starts and takes its place.
    EXPECT_NE(page.call("downloadPicture", args), "-1");
    EXPECT_EQ(list().size(), 1);
}

TEST_F(Downloads, OnlyAnIconThatWasSavedIsRecorded)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer bitmap;
    image.save(&bitmap, "BMP");
    // The data travels as Base64 text, as a page would send it.
    const auto save = [this](const char *name, const QByteArray &data, QVariantMap args = {}) {
        args.insert({{"name", name}, {"data", QString(data.toBase64())}});
        page.call("saveImageFromData", args);
    };
    save("red", bitmap.data());
    save("shape", "<svg>é</svg>", {{"type", "svg"}});
    save("broken", "no image");
    // Type bmp is refused though the data is a valid bitmap; the same data without a type was
    // saved as PNG.
    save("other", bitmap.data(), {{"type", "bmp"}});
    save("../outside", bitmap.data());

    EXPECT_THAT(filesBelow(folder), ElementsAre("icons/red.png", "icons/shape.svg"));
    EXPECT_EQ(QImage::fromData(tolmar::readFile(folder + "icons/red.png"), "PNG"), image);
    // An SVG is stored as it was sent, and the accented letter shows that its bytes survive the
    // way through text.
    EXPECT_EQ(tolmar::readFile(folder + "icons/shape.svg"), "<svg>é</svg>");
    const QJsonArray history = readDownloadHistory({});
    EXPECT_EQ(history.size(), 2);
    // The id is the name followed by the type, so icons of one name but different types have
    // separate records.
    EXPECT_EQ(history[0]["id"], "shapesvg");
    EXPECT_EQ(history[0]["type"], "icon");

    // Asking for the wrong type makes the interface forget the icon.
    EXPECT_EQ(page.call("isLocalIconExists", {{"name", "red"}}), "1");
    EXPECT_EQ(page.call("isLocalIconExists", {{"name", "red"}, {"type", "svg"}}), "0");
    EXPECT_EQ(page.call("isLocalIconExists", {{"name", "red"}}), "0");

    // For an icon that is not known the icons folder itself is shown.
    page.call("openLocalIcon", {{"name", "unknown"}});
    EXPECT_EQ(actions("exploreTo").at(0)["path"], folder + "icons/");
}
