/*
 * Drives the library page's script interface from two pages against a local file server, and
 * checks the events that each page hears along with the files, tabs and settings left behind.
 * Downloads go on after the call that started them returns, so the tests wait for an event or a
 * file before they look at results. m_page usually makes the request, while m_other shows what
 * reaches a page that did not ask.
 */
#include "common/pagefolders.h"
#include "library/khalixbexillibrarypagejsapi.h"
#include "orx/settings.h"
#include "sample/documents.h"
#include "storeapi/fonts/fontinstaller.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/filedialog.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/window.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"

#include <QDir>

using namespace test;
using testing::ElementsAre;

namespace {

class LibraryApi : public testing::Test
{
protected:
    LibraryApi()
    {
        m_other.serve<KHalixBexilLibraryPageJSAPI>(false);
        m_server.add("tpl.docx", m_document);
    }

    QJsonValue download(const QString &path, QVariantMap args = {})
    {
        // The three fixed values replace any of the same key in args, so a caller can add options
        // such as forceOpen but cannot change the id or the name here.
        args.insert({{"wdid", "w"}, {"name", "My:report"}, {"url", m_server.url(path)}});
        return m_page.call("downloadTemplate", args);
    }

    QJsonValue downloadFont(const QString &md5, const QByteArray &package = {})
    {
        // An empty package means a good one, a zip that holds a readable font.
        const QString url =
            m_server.add("font", package.isEmpty() ? buildZip({{"a.ttf", m_font}}) : package);
        // The id does not fit in 32 bits, and the tests expect it back as the string "5000000000",
        // digit for digit.
        return m_page.call("downloadOnlineFont",
                           {{"id", 5000000000LL}, {"name", "Foo"}, {"url", url}, {"md5", md5}});
    }

    FileServer m_server;
    ApiPage m_page;
    ApiPage m_other;
    // Declared after m_page, because its initialiser already uses that page. The pointer lets a
    // test call the object directly, as the application would, and not through the page.
    KHalixBexilLibraryPageJSAPI *m_api = m_page.serve<KHalixBexilLibraryPageJSAPI>(false);
    const QByteArray m_document = sample::makeDocument(sample::DocumentKind::Docx);
    const QByteArray m_font = readableFont();
    // The folder takes its name from the file in the URL, tpl.docx, and the file from the name
    // that the page gave, without the colon: "My:report" is saved as tpl/Myreport.docx.
    const QString m_path = profilePath("templates/tpl/Myreport.docx");
};

// Waits for the event with this index, counted from 0 since the page was made, and gives its
// "result". Events heard earlier still count, so a test that asks for the second one passes 1. A
// result that is no object comes back as an empty one.
QJsonObject payload(const ApiPage &page, const QString &event, int index = 0)
{
    return page.waitToHear(event, index)["result"].toObject();
}

QJsonValue error(const QString &message)
{
    return QJsonObject{{"callstatus", "error"}, {"errormsg", message}};
}

} // namespace

TEST_F(LibraryApi, IsInitialisedOnceAndHoldsTheLatestActionForEveryIsReady)
{
    EXPECT_EQ(actions("registerModule").size(), 2) << "one for each page";

    // The handler's name is the event under which the page later hears the actions.
    m_page.call("registPushUIEventHandler", {{"handler", "push"}});
    m_api->onAppObjectClick("first", {});
    m_api->onAppObjectClick("second", {{"a", "1"}});
    // Nothing goes out before the page says that it is ready; until then the second action takes
    // the place of the first.
    EXPECT_EQ(m_page.heard("push").size(), 0);
    m_page.call("isReady");
    m_page.call("isReady");
    // After an empty action there is nothing to send, so the third isReady adds no third message.
    // The two before it each got the same action, which shows that sending does not use it up.
    m_api->onAppObjectClick({}, {});
    m_page.call("isReady");
    const QJsonValue message = json(R"({"action": "second", "params": {"a": "1"}})");
    EXPECT_EQ(m_page.heard("push"), QJsonArray({message, message}));
}

TEST_F(LibraryApi, RefusesIncompleteRequestsWithoutAnyEvent)
{
    const QString url = m_server.url("/files/tpl.docx");
    // The answers depend on the order of the checks: the URL first, then the file name, then the
    // callback. A request with the name ".." and no callback therefore complains about the name. A
    // name that is nothing but dots and slashes counts as none, and so does a hidden file's name
    // in downloadPreviewFile. The last case fails because no file lies at m_path in this test.
    const std::tuple<QString, QVariantMap, QJsonValue> cases[] = {
        {"downloadTemplate", {}, kNoAnswer},
        {"downloadTemplate", {{"name", "a"}}, "-1"},
        {"downloadTemplate", {{"url", url}, {"name", "../"}}, "-1"},
        {"downloadOnlineFont", {}, kNoAnswer},
        {"downloadOnlineFont", {{"id", 7}, {"url", url}, {"name", "../a"}}, "-1"},
        {"downloadPreviewFile", {{"fileName", "a"}}, error("empty url")},
        {"downloadPreviewFile", {{"url", url}, {"fileName", ".."}}, error("fileName empty")},
        {"downloadPreviewFile", {{"url", url}, {"fileName", ".bashrc"}}, error("fileName empty")},
        {"downloadPreviewFile", {{"url", url}, {"fileName", "a"}}, error("callback empty")},
        {"openPreviewPage", {{"callback", "c"}}, error("url empty")},
        {"openPreviewPage", {{"url", url}}, error("callback empty")},
        {"rsaEncrypt", {{"data", "text"}}, error("input json invalid")},
        {"rsaEncrypt", {{"data", QVariantMap{{"no", "key"}}}}, error("rsaEncrypt error")},
        {"setTemplateDownDir", {}, 0},
        {"openMallAITemplate", {{"name", m_path}}, "0"},
    };
    // Messages are compared whole, so a changed wording fails here as well.
    for (const auto &[method, args, answer] : cases)
        EXPECT_EQ(m_page.call(method, args), answer) << method;
    for (const char *event : {"downloadStart", "updateDownloadPercent", "downloadComplete"})
        EXPECT_EQ(m_page.heard(event).size() + m_other.heard(event).size(), 0) << event;
    EXPECT_EQ(m_page.call("getDownloadList"), QJsonArray());
}

TEST_F(LibraryApi, EveryPageHearsATemplateAndAnyPageReusesIt)
{
    EXPECT_NE(download("/files/tpl.docx"), "-1");
    // What a page hears about a download that it did not ask for. The page that asked also gets
    // the progress and the size.
    const QJsonObject shared{
        {"id", "w"}, {"savePath", m_path}, {"downLoadType", 0}, {"showDownloadHistory", true}};
    QJsonObject own = shared;
    own.insert("progress", 1);
    own.insert("fileSize", m_document.size());
    EXPECT_EQ(payload(m_page, "downloadComplete", 0), own);
    EXPECT_EQ(payload(m_other, "downloadComplete", 0), shared);
    EXPECT_EQ(payload(m_other, "downloadStart")["name"], "My:report");
    EXPECT_EQ(m_page.call("getDownloadList")[0]["status"], 5);
    // The document's tab opens right after the page that asked for it, ahead of the other page.
    EXPECT_THAT(tabTitles(), ElementsAre("App", "Myreport.docx", "App"));
    EXPECT_EQ(json(orx::kcc::flushRead("kbexilcore/ondocumentadded").toString())["isDirtyDoc"],
              true);

    // Written differently from the first request, but it leads to the same file on disk, which is
    // therefore reused: the answer is "-1", yet downloadComplete still follows and the server sees
    // no second request. The roles of the pages are swapped, so m_page now gets the shared form.
    const QVariantMap again{{"wdid", "w"},
                            {"name", "Myreport.docx"},
                            {"url", m_server.url("/files/tpl.docx")},
                            {"addCustomProps", QVariantMap{{"MRVBexilFrontend", "x"}}}};
    EXPECT_EQ(m_other.call("downloadTemplate", again), "-1");
    EXPECT_EQ(payload(m_other, "downloadComplete", 1),
              QJsonObject({{"id", "w"}, {"progress", 1}, {"savePath", m_path}}));
    EXPECT_EQ(payload(m_page, "downloadComplete", 1), shared);
    EXPECT_TRUE(waitFor([] { return openedFiles("notifyOpenFiles").size() == 2; }));
    EXPECT_EQ(m_server.requestCount(), 1);

    // With the file gone there is nothing to reuse, and the template is fetched again. forceOpen
    // is false, so the count of opened files stays at 2.
    QFile::remove(m_path);
    EXPECT_NE(download("/files/tpl.docx", {{"forceOpen", false}}), "-1");
    payload(m_page, "downloadComplete", 2);
    EXPECT_EQ(openedFiles("notifyOpenFiles").size(), 2);
    // One final event of each request on each page.
    EXPECT_EQ(m_page.heard("downloadComplete").size(), 3);
    EXPECT_EQ(m_other.heard("downloadComplete").size(), 3);
}

TEST_F(LibraryApi, ADownloadAndItsRecordOutliveTheirPage)
{
    download("/held/tpl.docx");
    // Accepts anything from 0 to 0.5: the server holds back the rest of the file, so the download
    // cannot be finished yet.
    EXPECT_NEAR(payload(m_page, "updateDownloadPercent")["progress"].toDouble(), 0.25, 0.25);
    // The page closes before the server lets go of the rest, so the download has to end without
    // the page that started it.
    m_page.close();
    m_server.release();

    EXPECT_EQ(payload(m_other, "downloadComplete")["savePath"], m_path);
    EXPECT_EQ(m_other.heard("downloadComplete").size(), 1);
    EXPECT_EQ(m_other.call("getDownloadListFromDisk")[0]["name"], m_path);
    const QString history = profilePath("data/halixbexillibrary/downloadinfo");
    // The record must not show the file's name as plain text, though the list read from it above
    // does give the name.
    EXPECT_FALSE(tolmar::readFile(history).contains("Myreport"));
    // An unreadable record counts as an empty list, not as an error for the page.
    writeFile(history, "damaged");
    EXPECT_EQ(m_other.call("getDownloadListFromDisk"), QJsonArray());
}

TEST_F(LibraryApi, AFailureReachesAllAndOnlyItsOwnPageCancelsTheRetry)
{
    download("/files/gone.docx");
    const QJsonObject failure = payload(m_page, "downloadFailed");
    EXPECT_EQ(failure["httpStatusCode"], 404);
    EXPECT_EQ(failure["url"], m_server.url("/files/gone.docx"));
    EXPECT_EQ(payload(m_other, "downloadFailed"), failure);
    EXPECT_EQ(m_page.heard("downloadFailed").size(), 1);

    // The failed task is replaced, and gone from the page's list too.
    download("/held/tpl.docx");
    // The download is held, so it is surely still running when the cancel comes. Another page's
    // cancel must change nothing, even with the right id.
    m_other.call("cancelDownload", {{"id", "w"}});
    const QJsonArray listed = m_page.call("getDownloadList").toArray();
    // Stops the test here if the list is empty, because the next line reads its first entry.
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0]["status"], 0);
    m_page.call("cancelDownload", {{"id", "w"}});
    EXPECT_EQ(payload(m_other, "downloadCanceled"), QJsonObject({{"id", "w"}}));
    // The page that cancelled gets no event about it; the other one does.
    EXPECT_EQ(m_page.heard("downloadCanceled").size(), 0);
    EXPECT_EQ(m_page.call("getDownloadList").toArray().size(), 0);
}

TEST_F(LibraryApi, SavesInItsOwnFolderOrBesideTheFileThatThePageNames)
{
    const QString folder = QFileInfo(writeFile(sandboxPath("mine/a.docx"), "old")).path();
    pagefolders::rememberUserChoice(folder);
    // The answer 1 means that the folder was stored. Elsewhere in these tests a call without a
    // path answers 0, and one whose folder cannot be stored answers 3.
    EXPECT_EQ(m_page.call("setTemplateDownDir", {{"path", folder}}), 1);
    EXPECT_EQ(m_page.call("getTemplateDownDir")["path"], folder);
    // With notNeedPrefix the answer is still the default folder, even after another one was set.
    EXPECT_EQ(m_page.call("getTemplateDownDir", {{"notNeedPrefix", true}})["path"],
              profilePath("templates"));

    download("/files/tpl.docx");
    payload(m_page, "downloadComplete", 0);
    // The page names a file that exists, but no dialog gave leave to replace it. The download
    // therefore goes beside it as a(1).docx, and "old" stays.
    download("/files/tpl.docx", {{"saveFilePath", folder + "/a.docx"}});
    payload(m_page, "downloadComplete", 1);
    EXPECT_THAT(filesBelow(folder), ElementsAre("a(1).docx", "a.docx", "tpl/Myreport.docx"));
}

TEST_F(LibraryApi, ReplacesTheFileThatTheUserChoseToSaveOverAsItWasThen)
{
    signIn();
    ApiPage store;
    store.serve<KHalixBexilAPI>(false);
    // The path is set before the call, so that it is ready when the dialog opens. The dialog
    // belongs to a third page with another interface, yet the choice counts for downloads from
    // m_page.
    const auto choose = [&](const QString &path) {
        chooseInNextFileDialog(path);
        const QVariantMap args{{"filters", "*.docx"}, {"filtersDesc", "Text"}, {"fileName", "a"}};
        EXPECT_EQ(store.call("openSaveFileDialog", args)["filePath"], path);
    };
    const QString folder = sandboxPath("user/Documents");
    const QString chosen = writeFile(folder + "/report.docx", "the user's old report");
    const QString edited = writeFile(folder + "/edited.docx", "the user's old draft");

    choose(chosen);
    download("/files/tpl.docx", {{"saveFilePath", chosen}});
    // Polls the content, since the file exists from the start and its mere presence would prove
    // nothing.
    EXPECT_TRUE(waitFor([&] { return tolmar::readFile(chosen) == m_document; }));
    // Changed after the dialog: the user agreed to replace another file than this.
    choose(edited);
    writeFile(edited, "the user's new draft");
    download("/files/tpl.docx", {{"saveFilePath", edited}});
    EXPECT_TRUE(waitFor([&] { return QFile::exists(folder + "/edited(1).docx"); }));
    EXPECT_EQ(tolmar::readFile(edited), "the user's new draft");
    EXPECT_THAT(filesBelow(folder), ElementsAre("edited(1).docx", "edited.docx", "report.docx"));
}

TEST_F(LibraryApi, AFolderThatCannotBeStoredIsNoSuccess)
{
    // A folder in the place of the settings file makes writing the setting fail.
    ASSERT_TRUE(QDir().mkpath(profilePath("settings/common.ini")));
    EXPECT_EQ(m_page.call("setTemplateDownDir", {{"path", profilePath("templates/mine")}}), 3);
}

TEST_F(LibraryApi, OnlyAnInstalledFontIsAnnouncedAndGoesWithTheNextDocument)
{
    EXPECT_EQ(downloadFont(md5Of("other")), "5000000000");
    EXPECT_EQ(payload(m_page, "downloadFailed")["downLoadType"], 1);
    EXPECT_EQ(payload(m_other, "downloadFailed")["id"], "5000000000");
    EXPECT_EQ(m_page.heard("downloadComplete").size() + m_other.heard("downloadComplete").size(),
              0);
    // A font that failed its check must not be noted for the next document.
    EXPECT_FALSE(orx::KCommonSettings().contains("Online Fonts/NewFonts"));

    // The sum is that of the font inside the archive, not of the archive that is downloaded.
    downloadFont(md5Of(m_font));
    EXPECT_EQ(payload(m_page, "downloadComplete"), json(R"({"id": "5000000000", "progress": 1,
        "downLoadType": 1, "showDownloadHistory": true})")
                                                       .toObject());
    // The other page gets an empty savePath, while the event of the page that asked has no such
    // field at all.
    EXPECT_EQ(payload(m_other, "downloadComplete")["savePath"], "");
    EXPECT_TRUE(orx::KCommonSettings().contains("Online Fonts/NewFonts"));
    // The font is already installed by now. The page that asked hears of it again, but m_other
    // does not, so its count stays at 1.
    downloadFont({});
    EXPECT_EQ(m_page.heard("downloadComplete").size(), 2);
    EXPECT_EQ(m_other.heard("downloadComplete").size(), 1);

    const QString document = writeFile(m_path, m_document);
    const QString archive = writeFile(sandboxPath("a.zip"), "zip");
    EXPECT_EQ(m_page.call("openMallAITemplate", {{"name", archive}}), "0");
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(m_page.call("openMallAITemplate", {{"name", document}}), "1");
    EXPECT_THAT(openedFiles("notifyNewFiles"), ElementsAre(document, document));
    ASSERT_TRUE(waitFor([] { return !actions("BroadcastMessage").isEmpty(); }));
    // Two documents were opened, but the new font is announced with the first alone.
    EXPECT_EQ(actions("BroadcastMessage").size(), 1);
    EXPECT_EQ(actions("BroadcastMessage").at(0)["data"]["info"]["name"], "Rm9v");
}

TEST_F(LibraryApi, AFontThatIsNotInstalledSaysWhy)
{
    // Each case passes the checks before its own. The empty package is a good archive, so only the
    // sum is wrong; an empty sum is not checked, so the other two get as far as unpacking and
    // reading the font.
    const std::tuple<QByteArray, QString, int> cases[] = {
        {{}, md5Of("other"), kbexilresnetwork::WrongMd5},
        {"not an archive", {}, kFontNotUnpacked},
        {buildZip({{"a.ttf", "not a font"}}), {}, kNotAFont},
    };
    // Each case adds one failure, so this index picks the event that belongs to the current case.
    int failures = 0;
    for (const auto &[package, md5, code] : cases) {
        downloadFont(md5, package);
        EXPECT_EQ(payload(m_page, "downloadFailed", failures++)["errorCode"], code) << code;
    }
}

TEST_F(LibraryApi, APreviewFileIsFetchedOnceAndStaysInTheTemplateFolder)
{
    QVariantMap args{
        {"url", m_server.url("/files/tpl.docx")}, {"fileName", "p.docx"}, {"callback", "c"}};
    // The call itself answers nothing; the outcome arrives as events.
    EXPECT_EQ(m_page.call("downloadPreviewFile", args), kNoAnswer);
    EXPECT_EQ(m_page.waitToHear("downloadSuccess"), "");
    args.insert("openFile", false);
    m_page.call("downloadPreviewFile", args);
    EXPECT_EQ(m_page.waitToHear("downloadProgress"), json(R"({"callstatus": "ok", "result": 1})"));

    // The encoded backslashes reach the server as part of one file name. That name must not become
    // a folder that leads elsewhere: the preview lands directly in the template folder, as p.docx.
    m_server.add("a\\..\\b", "odd");
    args.insert("url", m_server.url("/files/a%5C..%5Cb"));
    m_page.call("downloadPreviewFile", args);
    // Index 2 is the third success, one for each call so far.
    m_page.waitToHear("downloadSuccess", 2);
    EXPECT_THAT(filesBelow(profilePath("templates")), ElementsAre("p.docx", "tpl/p.docx"));
    // openFile stayed false from the second call on, so the first preview is the only one opened.
    EXPECT_THAT(openedFiles("notifyOpenFiles"), ElementsAre(profilePath("templates/tpl/p.docx")));
}
