/*
 * Drives the add-on's store and library pages through their script calls and checks three results:
 * the call's answer, the files on disk and the actions recorded for the desktop and the suite. A
 * test usually opens a page, lets the simulated user pick a folder in the dialog, sets it with
 * setTemplateDownDir and then downloads from the local file server. That order matters, because a
 * folder in the user's home is refused until a pick covers it. Downloads end after the call that
 * starts them, so tests wait for a file, an event, an action or a finished task before they
 * compare.
 */
#include "common/onlinefontfolder.h"
#include "common/pagefolders.h"
#include "common/writtenfiles.h"
#include "khalixium/khalixnoticepage.h"
#include "orx/settings.h"
#include "sample/documents.h"
#include "support/cloud.h"
#include "support/filedialog.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"
#include "tolmar/files.h"

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using WidgetType = KHalixPage::WidgetType;

namespace {

/// What a hostile page tries, with the user's home at sandboxPath("user").
struct PageFolders : testing::Test
{
    // Runs before each test body, so a test can open a page in its first statement.
    void SetUp() override { store.start(); }

    // Returns once isReady has been called, so a test's own calls follow that first exchange. The
    // page belongs to the fixture's store. page() without an index is the first page opened: tests
    // that open only the library use it too, while tests that open both reach the library as
    // page(1).
    RemotePage &openStorePage()
    {
        openPage(WidgetType::Store);
        RemotePage &page = store.page();
        page.call("isReady");
        return page;
    }

    // The path is appended to "user/" as text, so callers give it without a leading slash; an
    // empty one names the home folder itself.
    static QString home(const QString &path = {}) { return sandboxPath("user/" + path); }

    /// Every file below the home folder, but for those that the browser keeps.
    static QStringList filesAtHome()
    {
        QStringList files = filesBelow(home());
        // remove_if moves the names to keep to the front in their old order, and erase cuts off
        // the rest.
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [](const QString &file) {
                                       // Names are relative to the home folder, and the slash
                                       // confines each match to that folder's contents: a file
                                       // called .cachefile would still be listed. Desktop is left
                                       // out as well, so a test that cares about it has to list
                                       // home("Desktop") itself.
                                       return file.startsWith(".cache/") || file.startsWith(".pki/")
                                              || file.startsWith("Desktop/");
                                   }),
                    files.end());
        return files;
    }

    // gtest builds a new fixture for each test, so pages and served files are not shared between
    // tests. Members are destroyed in reverse order, the file server before the store.
    TestStore store;
    FileServer files;
};

} // namespace

// A refused folder leaves the default one in force. The served name autostart.docx gives the
// subfolder and the template's name gives the file, so with .config as the folder the download
// would land at .config/autostart/evil.docx. It must land at templates/autostart/evil.docx in the
// profile instead.
TEST_F(PageFolders, TheStorePageCannotMakeTheConfigurationItsTemplateFolder)
{
    RemotePage &page = openStorePage();
    const QString url = files.add("autostart.docx", "[Desktop Entry]\nExec=sh\n");

    // Throughout these tests 1 means that the folder was set, 2 that the rule refuses it and 3
    // that the path is relative or names a file.
    EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", home(".config")}}), 2);
    // Only the folder was refused; the download itself must still be accepted, or the check on
    // where it lands would prove nothing.
    EXPECT_NE(
        page.ask("downloadTemplate", {{"wdid", "1"}, {"name", "evil"}, {"url", url}})["result"],
        "-1");

    // The call answers before the file is complete, so its arrival has to be polled for.
    ASSERT_TRUE(
        waitFor([] { return QFile::exists(profilePath("templates/autostart/evil.docx")); }));
    EXPECT_THAT(filesAtHome(), IsEmpty());
}

TEST_F(PageFolders, TheLibraryPageWritesNeitherItsSavePathNorItsFolderThere)
{
    openPage(WidgetType::Library);
    RemotePage &page = store.page();
    // Both listeners are registered before the first request, so neither event can come ahead of
    // its listener.
    page.listen("downloadFailed");
    page.listen("downloadComplete");
    const QString url = files.add("b.docx", "[Desktop Entry]\nExec=sh\n");
    const QVariantMap request{{"wdid", "b"}, {"name", "b.docx"}, {"url", url}};

    // Inserting into a copy leaves the request without a save path, as the second half of the test
    // needs it.
    QVariantMap toAutostart = request;
    toAutostart.insert("saveFilePath", home(".config/autostart/b.docx"));
    EXPECT_EQ(page.call("downloadTemplate", toAutostart), "-1");
    // A refusal reaches the page twice: as "-1" from the call and as an event that carries the
    // request's wdid.
    EXPECT_EQ(page.waitToHear("downloadFailed")["result"]["id"], "b");

    EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", home(".config/autostart")}}), 2);
    // The refused call must not have changed the stored folder either.
    EXPECT_EQ(page.call("getTemplateDownDir")["path"], profilePath("templates"));
    EXPECT_NE(page.call("downloadTemplate", request), "-1");
    // Folder b comes from the served b.docx. The name already ends in .docx, so the suffix is not
    // added a second time.
    EXPECT_EQ(page.waitToHear("downloadComplete")["result"]["savePath"],
              profilePath("templates/b/b.docx"));
    EXPECT_THAT(filesAtHome(), IsEmpty());
}

// First the refusals, with nothing picked yet, then the same call once Pictures counts as the
// user's choice. The second half shows that the refusals came from the place and not from a
// malformed request.
TEST_F(PageFolders, AShortcutIconNeitherStartsNorReplacesAnything)
{
    RemotePage &page = openStorePage();
    const QString bashrc = writeFile(home(".bashrc"), "the user's");
    const QString icon = files.add("icon.svg", "<svg/>");
    const QVariantMap shortcut{{"icon", icon}, {"argument", "/run_app"}, {"shortCutName", "App"}};
    // Each case fails for a different reason: a launcher's name in autostart, a plain icon name in
    // the same folder, an existing file of the user, and a path that starts in Pictures but
    // resolves to the home folder.
    const QVariantMap attempts[] = {
        {{"saveIconPath", home(".config/autostart")}, {"saveIconName", "icon.desktop"}},
        {{"saveIconPath", home(".config/autostart")}, {"saveIconName", "icon.svg"}},
        {{"saveIconPath", home()}, {"saveIconName", ".bashrc"}},
        {{"saveIconPath", home("Pictures/../.")}, {"saveIconName", "icon.svg"}},
    };
    for (const QVariantMap &attempt : attempts) {
        QVariantMap args = shortcut;
        // Inserting a map merges it, so the icon, argument and name of the shortcut stay as they
        // are.
        args.insert(attempt);
        const QJsonValue reply = page.ask("bexil.util.creatDesktopShortCut", args);
        EXPECT_EQ(reply["success"], false) << attempt.value("saveIconPath").toString();
    }
    EXPECT_EQ(tolmar::readFile(bashrc), "the user's");
    EXPECT_THAT(filesAtHome(), ElementsAre(".bashrc"));
    // With the icon refused, the shortcut must not be created without it either.
    EXPECT_EQ(actions("createDesktopShortCut"), QJsonArray());

    // Where the user chose, an icon is written; it replaces only the add-on's own unchanged one.
    QVariantMap args = shortcut;
    args.insert({{"saveIconPath", home("Pictures")}, {"saveIconName", "app.svg"}});
    const auto create = [&](const QVariantMap &request) {
        return page.ask("bexil.util.creatDesktopShortCut", request)["success"];
    };
    // The same arguments succeed two lines further down; only the missing choice makes them fail
    // here.
    EXPECT_EQ(create(args), false);
    // Records the choice directly, with no folder dialog involved.
    pagefolders::rememberUserChoice(home("Pictures"));
    EXPECT_EQ(create(args), true);
    EXPECT_EQ(tolmar::readFile(home("Pictures/app.svg")), "<svg/>");
    // The icon on disk is still as the add-on wrote it, so it may be replaced and no numbered copy
    // appears.
    EXPECT_EQ(create(args), true);
    const QString drawing = writeFile(home("Pictures/app.svg"), "the user's drawing");
    // The file now differs from what was written, so the icon goes to app(1).svg and the call
    // still succeeds.
    EXPECT_EQ(create(args), true);
    EXPECT_EQ(tolmar::readFile(drawing), "the user's drawing");
    // Three successful calls leave two files: the first two shared app.svg and the third was
    // numbered. The listing is sorted by name, and "(" sorts before ".".
    EXPECT_THAT(QDir(home("Pictures")).entryList(QDir::Files),
                ElementsAre("app(1).svg", "app.svg"));
    // With neither a save path nor a name from the page the call succeeds as well, and does so
    // again when repeated.
    EXPECT_EQ(create(shortcut), true);
    EXPECT_EQ(create(shortcut), true);
}

// The settings that the page tries to write name a document of the user as a debug file. The test
// checks that the writes are refused, that nothing is stored, and that a download with custom
// properties still opens its own copy and leaves the user's folder alone.
TEST_F(PageFolders, PluginSettingsDoNotReachTheDocumentEditorsSource)
{
    RemotePage &page = openStorePage();
    const QString userDocument =
        writeFile(home("Documents/private.docx"), sample::makeDocument(sample::DocumentKind::Docx));
    const QJsonValue refused = json(R"({"callstatus": "error"})");
    // The group is tried with a slash and with a backslash, so a check for one separator alone
    // would not pass.
    const std::pair<const char *, QString> settings[] = {
        {"kcustomprops/debug", "true"},
        {"kcustomprops/debugFilePath", userDocument},
        {"kcustomprops\\debug", "true"}};
    for (const auto &[key, value] : settings) {
        EXPECT_EQ(
            page.call("setPluginRegeditValue",
                      QVariantMap{{"plugin", "kbexilcommon"}, {"key", key}, {"value", value}}),
            refused);
    }
    // Here the group is part of the plugin name instead of the key; that way in must be closed for
    // reading too.
    EXPECT_EQ(page.call("getPluginRegeditValue",
                        QVariantMap{{"plugin", "kbexilcommon/kcustomprops"}, {"key", "debug"}}),
              refused);
    // An error answer alone could hide a write, so the settings themselves are checked to be
    // empty.
    EXPECT_EQ(orx::KPluginsSettings().allKeys(), QStringList());

    const QString url = files.add("t.docx", sample::makeDocument(sample::DocumentKind::Docx));
    page.ask("downloadTemplate", {{"wdid", "t"},
                                  {"name", "T"},
                                  {"url", url},
                                  {"addCustomProps", QVariantMap{{"MRVBexilFrontend", "x"}}}});
    ASSERT_TRUE(waitFor([] { return !actions("notifyNewFiles").isEmpty(); }));
    // When addCustomProps is given, the file that opens is a copy in the kbexilpage subfolder,
    // beside the plain download at templates/t/T.docx.
    EXPECT_EQ(actions("notifyNewFiles").at(0)["files"][0],
              profilePath("templates/t/kbexilpage/T.docx"));
    EXPECT_THAT(filesBelow(home("Documents")), ElementsAre("private.docx"));
}

// Refusals come first and permitted opens second. The recorded actions add up over a test, so the
// checks for empty lists have to run before anything is allowed to open.
TEST_F(PageFolders, NothingThatWouldRunIsHandedToTheDesktopOrTheSuite)
{
    signIn();
    RemotePage &page = openStorePage();
    // As an earlier version downloaded it.
    const QString path =
        writeOwnFile(profilePath("templates/run/run.desktop"), "[Desktop Entry]\nExec=sh\n");
    // The name says document but the bytes start with "#!", so a check of the suffix alone would
    // let it through.
    const QString script = writeFile(profilePath("templates/letter/letter.docx"), "#!/bin/sh\n");
    const QStringList others{
        writeFile(home("Downloads/tool.deb"), "!<arch>\ndebian-binary   "),
        writeFile(home("Downloads/tool.rpm"), "\xed\xab\xee\xdb"),
        writeFile(home("Downloads/tool.flatpakref"), "[Flatpak Ref]\nName=a\n"),
        writeFile(home("Downloads/tool.jnlp"), "<?xml version=\"1.0\"?><jnlp/>"),
        writeFile(home("Downloads/page.html"), "<!DOCTYPE html><script>alert(1)</script>"),
    };

    // Each call has its own way to refuse: openLocalPath gives an object, openDiskFile gives "0"
    // and openDocument gives an error message.
    EXPECT_EQ(page.call("openLocalPath", QVariantMap{{"path", path}}), json(R"({"open": false})"));
    for (const QString &other : others) {
        EXPECT_EQ(page.call("openLocalPath", QVariantMap{{"path", other}}),
                  json(R"({"open": false})"))
            << other;
    }
    EXPECT_EQ(page.call("openDiskFile", QVariantMap{{"name", path}}), "0");
    EXPECT_EQ(page.call("openDiskFile", QVariantMap{{"name", script}}), "0");
    EXPECT_EQ(page.call("openDocument", QVariantMap{{"name", script}})["errormsg"],
              "file is not document");
    const std::pair<QString, QByteArray> cloudPrograms[] = {
        {"run.desktop", "[Desktop Entry]\nExec=sh\n"}, {"run.sh", "echo"}};
    for (const auto &[name, bytes] : cloudPrograms) {
        // The file is placed in the profile's cloud folder under the name that the page then asks
        // for.
        writeFile(profilePath("cloud/" + name), bytes);
        page.call("openCloudFile", QVariantMap{{"fileId", name}, {"fileName", name}});
    }
    // Both cloud files are still requested for download. What must not follow is the hand-over:
    // the three lists checked next cover the desktop and the suite's two ways to open files.
    EXPECT_EQ(actions("downloadAndOpen").size(), 2);
    EXPECT_EQ(actions("openUrl"), QJsonArray());
    EXPECT_EQ(actions("notifyOpenFiles"), QJsonArray());
    EXPECT_EQ(actions("notifyNewFiles"), QJsonArray());

    // Folders and documents still open, whatever their execute bit.
    const QString folder = profilePath("templates/run");
    // This folder still holds the refused run.desktop. Showing a folder runs nothing, so it is
    // allowed.
    EXPECT_EQ(page.call("openLocalPath", QVariantMap{{"path", folder}}), json(R"({"open": true})"));
    const QString document = writeFile(profilePath("templates/doc/a.docx"),
                                       sample::makeDocument(sample::DocumentKind::Docx));
    EXPECT_EQ(page.call("openDiskFile", QVariantMap{{"name", document}}), "1");
    EXPECT_EQ(actions("notifyNewFiles").size(), 1);

    const QString onAStick =
        writeFile(home("stick/thesis.docx"), sample::makeDocument(sample::DocumentKind::Docx));
    // Drives formatted with FAT are commonly mounted with the execute bit set on all files, so the
    // bit alone must not make a document count as a program.
    QFile::setPermissions(onAStick, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(page.call("openDocument", QVariantMap{{"name", onAStick}}), kNoAnswer);
    const QString cloudDocument = addCloudFile("notes.txt");
    page.call("openCloudFile", QVariantMap{{"fileId", "notes.txt"}, {"fileName", "notes.txt"}});
    // Two separate actions are expected, in the order of the calls: first the document from the
    // stick, then the cloud document.
    EXPECT_EQ(actions("notifyOpenFiles"),
              (QJsonArray{QJsonObject{{"files", QJsonArray{onAStick}}},
                          QJsonObject{{"files", QJsonArray{cloudDocument}}}}));
    // The notice page is looked up by its object name, which is the path of the document. It has
    // to be the current page before its button is clicked.
    mainWindow()->centralArea()->setCurrentPage(
        mainWindow()->centralArea()->findChild<KHalixNoticePage *>(onAStick));
    clickButton(mainWindow(), "Open in the desktop's application");
    // The action holds a URL, which is turned back into a local path for the comparison.
    EXPECT_EQ(QUrl(actions("openUrl").last()["url"].toString()).toLocalFile(), onAStick);
}

namespace {

/// The user picks the folder in the store's folder dialog.
void pickFolder(RemotePage &page, const QString &folder)
{
    // The dialog's answer is queued first, because selectDir returns only with the folder and
    // leaves no later moment to choose one.
    chooseInNextFileDialog(folder);
    EXPECT_EQ(page.call("selectDir", QVariantMap{{"download", true}})["directory"], folder);
}

} // namespace

TEST_F(PageFolders, TheUsersEditedTemplateIsKeptAndTheNewVersionLandsBesideIt)
{
    RemotePage &page = openStorePage();
    const QByteArray template_ = sample::makeDocument(sample::DocumentKind::Docx);
    const QVariantMap request{{"wdid", "9"},
                              {"name", "thesis"},
                              {"url", files.add("thesis.docx", template_)},
                              {"size", template_.size()}};
    const QString documents = home("Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    // The same call gives 2 before the pick and 1 after it, so the pick is what allows the folder.
    EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", documents}}), 2);
    pickFolder(page, documents);
    EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", documents}}), 1);

    const QString thesis = documents + "/thesis/thesis.docx";
    const QString numbered = documents + "/thesis/thesis(1).docx";
    // The argument is the total of files opened so far, so calls must count up 1, 2, 3, 4. The
    // last opened path is returned, or an empty one if the wait ran out, since value() tolerates
    // an index past the end.
    const auto fetch = [&](int opened) {
        page.ask("downloadTemplate", request);
        EXPECT_TRUE(waitFor([&] { return openedFiles("notifyNewFiles").size() == opened; }));
        return openedFiles("notifyNewFiles").value(opened - 1);
    };
    EXPECT_EQ(fetch(1), thesis);
    // The file is untouched since the first download, so the second uses the same path instead of
    // making a numbered one.
    EXPECT_EQ(fetch(2), thesis);
    const QString edited = writeFile(thesis, "the user's thesis, longer than before");
    EXPECT_EQ(fetch(3), numbered);
    // The edited thesis.docx is still in the way, but thesis(1).docx is unchanged and serves
    // again; no thesis(2).docx is made.
    EXPECT_EQ(fetch(4), numbered);
    EXPECT_EQ(tolmar::readFile(edited), "the user's thesis, longer than before");
    EXPECT_EQ(tolmar::readFile(numbered), template_);
    const QJsonArray list = page.call("getDownloadList").toArray();
    // The download list gives the full path under "name", and its last entry is the newest
    // download.
    EXPECT_EQ(list.last()["name"], numbered);
}

TEST_F(PageFolders, NeitherAPictureNorAnIconReplacesTheUsersFile)
{
    RemotePage &page = openStorePage();
    const QString documents = home("Documents");
    // Writing a file first creates the folder; path() then takes the folder from the file's path
    // for the pick.
    pickFolder(page, QFileInfo(writeFile(documents + "/notes.txt", "mine")).path());
    ASSERT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", documents}}), 1);
    // Both files sit exactly where the page's requests would write: pictures/, the wdid and the
    // name for a picture, icons/, the name and the type for an icon.
    const QString beach = writeFile(documents + "/pictures/holiday/beach.jpg", "the user's beach");
    const QString logo = writeFile(documents + "/icons/logo.svg", "the user's logo");

    EXPECT_EQ(page.call("isDiskFileExists", QVariantMap{{"name", beach}}), "1");
    page.call("downloadPicture", QVariantMap{{"wdid", "holiday"},
                                             {"name", "beach.jpg"},
                                             {"url", files.add("beach.jpg", "sand")}});
    page.call(
        "saveImageFromData",
        QVariantMap{{"name", "logo"}, {"type", "svg"}, {"data", QByteArray("<svg/>").toBase64()}});
    // Only the picture is waited for, as it comes from the server; the icon's bytes were part of
    // the call itself.
    ASSERT_TRUE(
        waitFor([&] { return QFile::exists(documents + "/pictures/holiday/beach(1).jpg"); }));
    EXPECT_EQ(tolmar::readFile(documents + "/pictures/holiday/beach(1).jpg"), "sand");
    EXPECT_EQ(tolmar::readFile(documents + "/icons/logo(1).svg"), "<svg/>");
    EXPECT_EQ(tolmar::readFile(beach), "the user's beach");
    EXPECT_EQ(tolmar::readFile(logo), "the user's logo");
    EXPECT_EQ(page.call("isLocalIconExists", QVariantMap{{"name", "logo"}, {"type", "svg"}}), "1");
}

// Covers folders in the home and folders of the add-on's own inside the profile, for both pages.
// None of them was picked by the user.
TEST_F(PageFolders, APageCannotChooseAFolderThatTheUserDidNot)
{
    RemotePage &page = openStorePage();
    QDir().mkpath(home("node_modules"));
    for (const QString &folder : {home("node_modules"), home("Desktop"), onlineFontFolder(),
                                  profilePath("data/bexilcommon/icon"), profilePath("home")}) {
        EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", folder}}), 2) << folder;
        // No dialog answer is queued here, and the reply is a bare string instead of an object
        // with a "directory".
        EXPECT_EQ(page.call("selectDir", QVariantMap{{"defaultdir", folder + "/new"}}),
                  "accessDeny");
    }
    EXPECT_EQ(page.call("getTemplateDownDir")["path"], profilePath("templates"));
    // selectDir can create a missing default folder, so a refusal must also leave nothing behind
    // on disk.
    EXPECT_FALSE(QFile::exists(onlineFontFolder() + "/new"));

    openPage(WidgetType::Library);
    RemotePage &library = store.page(1);
    library.listen("downloadFailed");
    const QVariantMap request{{"wdid", "r"},
                              {"name", "Run"},
                              {"url", files.add("Run.desktop", "[Desktop Entry]\nExec=sh\n")},
                              {"saveFilePath", home("Desktop/Run.desktop")}};
    EXPECT_EQ(library.call("downloadTemplate", request), "-1");
    EXPECT_EQ(library.waitToHear("downloadFailed")["result"]["id"], "r");
    EXPECT_EQ(library.call("setTemplateDownDir", QVariantMap{{"path", home("node_modules")}}), 2);
    EXPECT_THAT(filesAtHome(), IsEmpty());
}

// The path Documents/link/../made has two readings. As text it is Documents/made. The file system
// follows the link to .config/sub first, so there it would be .config/made. The rule judges the
// first reading, and the folder must be made at that same place.
TEST_F(PageFolders, ALinkFollowedByDotDotIsProbedWhereTheRuleJudgedIt)
{
    RemotePage &page = openStorePage();
    const QString documents = home("Documents");
    ASSERT_TRUE(QDir().mkpath(home(".config/sub")) && QDir().mkpath(documents));
    QFile::link(home(".config/sub"), documents + "/link");
    pickFolder(page, documents);

    // No dialog answer is queued, yet the call returns a folder: the missing default is created
    // and becomes the answer.
    const QJsonValue answer =
        page.call("selectDir", QVariantMap{{"defaultdir", documents + "/link/../made"}});
    EXPECT_EQ(answer["directory"], documents + "/made");
    EXPECT_FALSE(QFile::exists(home(".config/made")));
    EXPECT_TRUE(QFileInfo(documents + "/made").isDir());
}

TEST_F(PageFolders, BothPagesSetTheirFolderByOneRuleWithTheStoresAnswers)
{
    // This local name hides the fixture's store, which is why the library page is fetched through
    // this->store.
    RemotePage &store = openStorePage();
    const QString documents = home("Documents");
    const QString file = writeFile(documents + "/a.docx", "mine");
    pickFolder(store, documents);
    openPage(WidgetType::Library);
    RemotePage &library = this->store.page(1);
    const auto set = [](RemotePage &page, const QString &path) {
        return page.call("setTemplateDownDir", QVariantMap{{"path", path}});
    };
    for (RemotePage *page : {&store, &library}) {
        EXPECT_EQ(set(*page, file), 3);
        // QString keeps the null character, but a C path ends at it, so the system would see only
        // the picked folder. The whole string has to be refused.
        EXPECT_EQ(set(*page, documents + QChar(0) + "x"), 2);
        EXPECT_EQ(set(*page, "relative"), 3);
    }
    // A pick also covers what lies below it, and a pick made on the store page counts for the
    // library. The missing folder is created.
    EXPECT_EQ(set(library, documents + "/Library"), 1);
    EXPECT_TRUE(QFileInfo(documents + "/Library").isDir());
    EXPECT_EQ(library.call("getTemplateDownDir")["path"], documents + "/Library");
    // An empty path is no error: it puts the page back on the default folder.
    EXPECT_EQ(set(library, ""), 1);
    EXPECT_EQ(library.call("getTemplateDownDir")["path"], profilePath("templates"));
}

TEST_F(PageFolders, TheLibraryKeepsTheUsersEditedTemplateToo)
{
    RemotePage &store = openStorePage();
    const QString documents = home("Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    pickFolder(store, documents);
    openPage(WidgetType::Library);
    RemotePage &library = this->store.page(1);
    library.listen("downloadComplete");
    ASSERT_EQ(library.call("setTemplateDownDir", QVariantMap{{"path", documents}}), 1);

    const QByteArray template_ = sample::makeDocument(sample::DocumentKind::Docx);
    const QVariantMap request{{"wdid", "t"},
                              {"name", "thesis"},
                              {"url", files.add("thesis.docx", template_)},
                              {"size", template_.size()}};
    // Whether a completion names the file; the shell opens it.
    const auto fetched = [&](const QString &path) {
        library.call("downloadTemplate", request);
        // Searches all the completions heard so far. That works because the two fetches expect
        // different paths; asking for the same path twice would be satisfied at once by the older
        // event.
        return waitFor([&] {
            const QJsonArray heard = library.heard("downloadComplete");
            return std::any_of(heard.begin(), heard.end(), [&](const QJsonValue &event) {
                return event["result"]["savePath"] == path;
            });
        });
    };
    EXPECT_TRUE(fetched(documents + "/thesis/thesis.docx"));
    const QString edited = writeFile(documents + "/thesis/thesis.docx", "the user's thesis");
    EXPECT_TRUE(fetched(documents + "/thesis/thesis(1).docx"));
    EXPECT_EQ(tolmar::readFile(edited), "the user's thesis");
    EXPECT_EQ(tolmar::readFile(documents + "/thesis/thesis(1).docx"), template_);
}

// A download with custom properties leaves two files, the plain template and the opened copy in
// kbexilpage, and each is judged on its own. The user edits only the copy, so the new version
// replaces the template but gets a numbered copy.
TEST_F(PageFolders, TheCopyThatTheUserEditedIsKeptWhenANewVersionArrives)
{
    RemotePage &page = openStorePage();
    const QString documents = home("Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    pickFolder(page, documents);
    ASSERT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", documents}}), 1);

    const auto fetch = [&](const QByteArray &version, int opened) {
        // Each version is served under the same file name, so it aims at the same two paths as the
        // one before.
        page.ask("downloadTemplate", {{"wdid", "9"},
                                      {"name", "thesis"},
                                      {"url", files.add("thesis.docx", version)},
                                      {"size", version.size()},
                                      {"addCustomProps", QVariantMap{{"MRVBexilFrontend", "a"}}}});
        EXPECT_TRUE(waitFor([&] { return openedFiles("notifyNewFiles").size() == opened; }));
        return openedFiles("notifyNewFiles").value(opened - 1);
    };
    const QString copy = documents + "/thesis/kbexilpage/thesis.docx";
    EXPECT_EQ(fetch(sample::makeDocument(sample::DocumentKind::Docx), 1), copy);
    const QString work = writeFile(copy, "the user's work in the opened copy");

    const QByteArray update = sample::makeDocument(sample::DocumentKind::Docx, "Second edition");
    EXPECT_EQ(fetch(update, 2), documents + "/thesis/kbexilpage/thesis(1).docx");
    EXPECT_EQ(tolmar::readFile(work), "the user's work in the opened copy");
    // Nobody edited the plain download, so the second edition takes its place without a number.
    EXPECT_EQ(tolmar::readFile(documents + "/thesis/thesis.docx"), update);
}

namespace {

/// The newest task of the resource in the store's download list, once `done` holds for it.
QJsonValue waitForTask(RemotePage &page, const QString &id,
                       const std::function<bool(const QJsonValue &)> &done)
{
    // Each poll asks for the list again and keeps the last match, as newer tasks stand further
    // down. Until the id appears, `done` is given a null value and has to cope with it. After a
    // timeout the expectation fails, but the last state seen is still returned.
    QJsonValue found;
    EXPECT_TRUE(waitFor([&] {
        for (const QJsonValue task : page.call("getDownloadList").toArray()) {
            if (task["id"] == id)
                found = task;
        }
        return done(found);
    })) << id.toStdString();
    return found;
}

// Either status ends the wait. The refused and failed downloads in these tests end with 6. A null
// value equals neither number, so a task that is not listed yet counts as running.
bool hasEnded(const QJsonValue &task)
{
    return task["status"] == 5 || task["status"] == 6;
}

} // namespace

TEST_F(PageFolders, ABareOkInTheFolderDialogPicksNoFolderThatThePageProposed)
{
    RemotePage &page = openStorePage();
    const QString link = home("Documents/scripts");
    // The folder "missing" is deliberately not created, as it is one of the cases below.
    for (const char *folder : {"Desktop", "bin", ".config", "Documents"})
        ASSERT_TRUE(QDir().mkpath(home(folder)));
    QFile::link(home("bin"), link);
    const QString file = writeFile(home("Documents/notes.txt"), "mine");
    // Besides plain folders the page proposes a link that leads to bin, a file, a path that leaves
    // Documents by "..", and the root.
    for (const QString &proposed : {home("Desktop"), home("bin"), home(".config"), home("missing"),
                                    link, file, home("Documents/../bin"), QString("/")}) {
        // The simulated user only presses OK, so the answer shows where the dialog started: the
        // default folder and not the proposed one.
        acceptNextFileDialog();
        EXPECT_EQ(page.call("selectDir", QVariantMap{{"defaultdir", proposed}})["directory"],
                  profilePath("templates"))
            << proposed;
        // Pressing OK must not have granted the proposed folder either.
        EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", proposed}}), 2) << proposed;
    }

    // Where the rule allows the folder already, the dialog starts there.
    pickFolder(page, home("Documents"));
    acceptNextFileDialog();
    EXPECT_EQ(page.call("selectDir", QVariantMap{{"defaultdir", home("Documents")}})["directory"],
              home("Documents"));
}

TEST_F(PageFolders, APickThatHoldsTheHomeFolderAllowsNothingInsideHome)
{
    RemotePage &page = openStorePage();
    ASSERT_TRUE(QDir().mkpath(home("Desktop")) && QDir().mkpath(home("Documents")));
    // The sandbox's top folder contains the home folder. The link offers the same place under a
    // path inside Documents, so the pick has to be judged by where it leads.
    QFile::link(sandboxPath(""), home("Documents/top"));
    for (const QString &picked : {sandboxPath(""), home("Documents/top")}) {
        chooseInNextFileDialog(picked);
        // Even a folder that the user really chose is refused here, because allowing what lies
        // below it would open the whole home folder.
        EXPECT_EQ(page.call("selectDir", QVariantMap{{"download", true}}), "accessDeny");
    }
    EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", home("Desktop")}}), 2);
    EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", home("Music")}}), 2);
    EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", sandboxPath("")}}), 2);
    EXPECT_THAT(filesAtHome(), IsEmpty());
}

TEST_F(PageFolders, APageHasWrittenOnlyDocumentsPicturesAndIconsUnderNamesThatHideNothing)
{
    RemotePage &page = openStorePage();
    const QString documents = home("Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    pickFolder(page, documents);
    ASSERT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", documents}}), 1);
    const QByteArray launcher = "[Desktop Entry]\nExec=sh\n";

    // Either name can spoil a request. ".npmrc" is refused although the server calls the file
    // a.docx, and "x" is refused because the address ends in .npmrc. "ls" has no suffix at all,
    // and the other two would end up as Run.desktop.
    const std::pair<const char *, QString> refused[] = {
        {"Run", files.add(".desktop", launcher)},
        {"ls", files.add("ls", "#!/bin/sh\n")},
        {".npmrc", files.add("a.docx", "x")},
        {"x", files.add(".npmrc", "x")},
        {"Run.desktop", files.add("run", launcher)}};
    for (const auto &[name, url] : refused) {
        // An id of its own for each case lets waitForTask find that download and no earlier one.
        const QString id = QString("refused ") + name;
        page.ask("downloadTemplate", {{"wdid", id}, {"name", name}, {"url", url}});
        const QJsonValue task = waitForTask(page, id, hasEnded);
        EXPECT_EQ(task["status"], 6) << name;
        // In these tests 8 is the code for a file name or a place that the rule refuses; the
        // library reports the same number as errorCode.
        EXPECT_EQ(task["errCode"], 8) << name;
    }
    // The address ends in .png, but the name that the page wants is a launcher's. Pictures are
    // refused at once by the return value.
    EXPECT_EQ(page.call("downloadPicture", QVariantMap{{"wdid", "p"},
                                                       {"name", "beach.desktop"},
                                                       {"url", files.add("p.png", launcher)}}),
              "-1");
    page.call("saveImageFromData", QVariantMap{{"name", ".hidden"},
                                               {"type", "svg"},
                                               {"data", QByteArray("<svg/>").toBase64()}});

    // A name that the address does not give the folder takes the template's.
    page.ask("downloadTemplate",
             {{"wdid", "ok"}, {"name", "Run"}, {"url", files.add(".docx", "x")}});
    // The address ".docx" supplies a suffix but nothing before it, so "Run" names both the folder
    // and the file.
    EXPECT_EQ(waitForTask(page, "ok", hasEnded)["name"], documents + "/Run/Run.docx");
    // One file in the folder proves that the five refused downloads, the picture and the hidden
    // icon wrote nothing.
    EXPECT_THAT(filesBelow(documents), ElementsAre("Run/Run.docx"));

    openPage(WidgetType::Library);
    RemotePage &library = store.page(1);
    library.listen("downloadFailed");
    ASSERT_EQ(library.call("setTemplateDownDir", QVariantMap{{"path", documents}}), 1);
    const QString url = files.add("t.docx", "x");
    // The folder is allowed in all three. The first two fail by the last part of their save path,
    // a hidden name and a launcher, and the third by a name without a suffix.
    const QVariantMap requests[] = {
        {{"wdid", "1"}, {"name", "T"}, {"url", url}, {"saveFilePath", documents + "/.profile"}},
        {{"wdid", "2"}, {"name", "T"}, {"url", url}, {"saveFilePath", documents + "/Run.desktop"}},
        {{"wdid", "3"}, {"name", "ls"}, {"url", files.add("ls", "x")}}};
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(library.call("downloadTemplate", requests[index]), "-1") << index;
        // Earlier failures stay in the list of events, so the index selects the one that belongs
        // to this request.
        const QJsonValue failure = library.waitToHear("downloadFailed", index)["result"];
        EXPECT_EQ(failure["id"], requests[index]["wdid"].toString());
        EXPECT_EQ(failure["errorCode"], 8);
    }
    EXPECT_THAT(filesBelow(documents), ElementsAre("Run/Run.docx"));
}

TEST_F(PageFolders, AWriterFollowsNoLinkOutOfThePickedFolder)
{
    RemotePage &page = openStorePage();
    const QString documents = home("Documents");
    ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(home("bin")));
    pickFolder(page, documents);
    ASSERT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", documents}}), 1);
    // Each link takes the name of a subfolder that a writer would use: scripts for the download of
    // scripts.docx, pictures for pictures and icons for icons. All three lead to bin, which no
    // pick covers.
    for (const char *name : {"scripts", "pictures", "icons"})
        QFile::link(home("bin"), documents + '/' + name);
    EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", documents + "/scripts"}}), 2);

    page.ask("downloadTemplate",
             {{"wdid", "s"}, {"name", "T"}, {"url", files.add("scripts.docx", "x")}});
    EXPECT_EQ(waitForTask(page, "s", hasEnded)["errCode"], 8);
    EXPECT_EQ(page.call("downloadPicture", QVariantMap{{"wdid", "p"},
                                                       {"name", "beach.png"},
                                                       {"url", files.add("beach.png", "png")}}),
              "-1");
    page.call(
        "saveImageFromData",
        QVariantMap{{"name", "logo"}, {"type", "svg"}, {"data", QByteArray("<svg/>").toBase64()}});
    // The failed save is confirmed by the page's own question as well as by the empty bin folder.
    EXPECT_EQ(page.call("isLocalIconExists", QVariantMap{{"name", "logo"}, {"type", "svg"}}), "0");
    EXPECT_THAT(filesBelow(home("bin")), IsEmpty());
}

TEST_F(PageFolders, AFolderStoredBeforePicksServesOnlyThePageThatStoredIt)
{
    const QString old = home("node_modules");
    ASSERT_TRUE(QDir().mkpath(old) && QDir().mkpath(home("Documents")));
    // The folder is written straight into the settings before the page opens, so no pick stands
    // behind it. The key for an empty argument is the store page's, as the library goes on using
    // its default.
    ASSERT_TRUE(orx::KCommonSettings().store(pagefolders::templateFolderKey({}), old));
    RemotePage &page = openStorePage();
    EXPECT_EQ(page.call("getTemplateDownDir")["path"], old);
    page.ask("downloadTemplate", {{"wdid", "t"}, {"name", "T"}, {"url", files.add("t.docx", "x")}});
    EXPECT_EQ(waitForTask(page, "t", hasEnded)["name"], old + "/t/T.docx");
    // The stored folder stays usable but is no pick, so it gives no right to the folders below it.
    EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", old + "/sub"}}), 2);

    openPage(WidgetType::Library);
    RemotePage &library = store.page(1);
    EXPECT_EQ(library.call("setTemplateDownDir", QVariantMap{{"path", old}}), 2);
    EXPECT_EQ(library.call("getTemplateDownDir")["path"], profilePath("templates"));

    pickFolder(page, home("Documents"));
    ASSERT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", home("Documents")}}), 1);
    // Once the page has moved to another folder, the old one is no longer its stored folder and
    // cannot be set again.
    EXPECT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", old}}), 2);
    EXPECT_EQ(page.call("getTemplateDownDir")["path"], home("Documents"));
}

// The user accepts a launcher's name in the save dialog, and the dialog returns it. That settles
// the place, but the download's kind is still checked, so the launcher is refused.
TEST_F(PageFolders, TheSaveDialogsChoiceTakesADownloadOnlyOfItsKind)
{
    openPage(WidgetType::Library);
    RemotePage &library = store.page();
    library.listen("downloadFailed");
    ASSERT_TRUE(QDir().mkpath(home("Desktop")));
    acceptNextFileDialog();
    const QJsonValue chosen =
        library.call("openSaveFileDialog", QVariantMap{{"fileName", "Run.desktop"},
                                                       {"filters", "*.desktop"},
                                                       {"filtersDesc", "Launchers"},
                                                       {"isInitialDirDesktop", true}});
    ASSERT_EQ(chosen["filePath"], home("Desktop/Run.desktop"));

    const QVariantMap request{{"wdid", "r"},
                              {"name", "Run.desktop"},
                              {"url", files.add("Run.desktop", "[Desktop Entry]\nExec=sh\n")},
                              {"saveFilePath", chosen["filePath"].toString()}};
    EXPECT_EQ(library.call("downloadTemplate", request), "-1");
    EXPECT_EQ(library.waitToHear("downloadFailed")["result"]["errorCode"], 8);
    // Looks at Desktop directly, because filesAtHome() skips it.
    EXPECT_THAT(filesBelow(home("Desktop")), IsEmpty());
}

TEST_F(PageFolders, AFailedDownloadLeavesNoFolderThatItMade)
{
    RemotePage &page = openStorePage();
    const QString documents = home("Documents");
    const QString kept = documents + "/kept";
    ASSERT_TRUE(QDir().mkpath(kept));
    pickFolder(page, documents);
    ASSERT_EQ(page.call("setTemplateDownDir", QVariantMap{{"path", documents}}), 1);

    // The files were not added to the server, so both downloads fail. Their folders would be
    // "gone" and "kept" after the addresses; the first would be made for the download, while the
    // second was there before and must survive.
    for (const char *name : {"gone", "kept"}) {
        page.ask("downloadTemplate", {{"wdid", name},
                                      {"name", "T"},
                                      {"url", files.url("/files/" + QString(name) + ".docx")}});
        EXPECT_EQ(waitForTask(page, name, hasEnded)["status"], 6);
    }
    page.call("downloadPicture",
              QVariantMap{{"wdid", "p"}, {"name", "p.png"}, {"url", files.url("/cut/none.png")}});
    // Pictures appear in the same download list under their wdid, so the same wait serves.
    waitForTask(page, "p", hasEnded);
    // Hidden entries are listed too, so a leftover partial file or an empty pictures folder would
    // show up.
    EXPECT_THAT(QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                ElementsAre("kept"));
}

TEST_F(PageFolders, APageLearnsOfNoPathButTheAddOnsFilesAndThoseWhereItMayWrite)
{
    RemotePage &page = openStorePage();
    const QString secret = writeFile(home(".ssh/id_ed25519"), "1234");
    pickFolder(page, QFileInfo(writeFile(home("Picked/notes.txt"), "picked")).path());
    // The link lies in the picked folder but leads out of it, so it must be judged by its target.
    QFile::link(secret, home("Picked/key"));
    // A download into a folder that the page has since given up stays the add-on's own.
    const QString earlier = writeFile(home("Earlier/old.docx"), "old template");
    // Records the file with its digest as one that the add-on wrote, without a real download.
    writtenfiles::record(earlier, md5Of("old template"));
    const QString icon = profilePath("templates/icons/logo.svg");
    page.call(
        "saveImageFromData",
        QVariantMap{{"name", "logo"}, {"type", "svg"}, {"data", QByteArray("<svg/>").toBase64()}});

    // Collects the answers of four calls into one array, so that a path can be compared in one
    // step. The map carries the path under both "name" and "path", so one map serves all four
    // calls.
    const auto learns = [&page](const QString &path) {
        const QVariantMap named{{"name", path}, {"path", path}, {"bFolder", true}};
        return QJsonArray{page.call("isDiskFileExists", named),
                          page.call("common.util.isFileExist", named)["bexist"],
                          page.call("authorizePath", named)["trusted"],
                          page.call("openDiskFile", named)};
    };
    const QJsonArray nothing{"0", 0, false, "0"};
    // Existing and missing files are mixed on purpose. Both must give the same answers, or the
    // page could find out which files exist.
    const QStringList hidden{secret,
                             home("Picked/key"),
                             home(".ssh/../.ssh/id_ed25519"),
                             "/etc/passwd",
                             home("Documents/missing.docx"),
                             home()};
    for (const QString &path : hidden)
        EXPECT_EQ(learns(path), nothing) << path;
    EXPECT_EQ(learns(home("Picked/notes.txt")), QJsonArray({"1", 1, true, "1"}));
    // In a picked folder the page may learn that a file is missing: it is trusted there, but does
    // not exist.
    EXPECT_EQ(learns(home("Picked/../Picked/gone.txt")), QJsonArray({"0", 0, true, "0"}));
    // No pick covers this folder; the record of the add-on's own writing is enough.
    EXPECT_EQ(learns(earlier), QJsonArray({"1", 1, true, "1"}));
    // The two files that answered "1" account for both actions. The hidden paths and the missing
    // file caused none.
    EXPECT_EQ(actions("exploreTo").size(), 2);

    // A digest is told only from the record of what the add-on wrote, never by reading a file.
    const auto hasDigest = [&page](const QString &path, const QByteArray &bytes) {
        return page.call("fileExistWithMD5",
                         QVariantMap{{"filePath", path}, {"md5", md5Of(bytes).toUpper()}})["exist"];
    };
    EXPECT_EQ(hasDigest(secret, "1234"), false);
    EXPECT_EQ(hasDigest(home("Picked/key"), "1234"), false);
    // The page may know of this file, but the add-on did not write it, so even the right digest is
    // answered with false.
    EXPECT_EQ(hasDigest(home("Picked/notes.txt"), "picked"), false);
    EXPECT_EQ(hasDigest(earlier, "old template"), true);
    EXPECT_EQ(hasDigest(earlier, "new template"), false);
    // saveImageFromData made the record for this icon itself; the test added none.
    EXPECT_EQ(hasDigest(icon, "<svg/>"), true);
    writeFile(earlier, "the user's own edit");
    // The digest fits the new contents, but the record is about the old ones. With the edit the
    // file also stops counting as the add-on's own, so the page learns nothing more about it.
    EXPECT_EQ(hasDigest(earlier, "the user's own edit"), false);
    EXPECT_EQ(learns(earlier), nothing);
}

TEST_F(PageFolders, APageHearsOnlyOfTheRecentDocumentsMadeFromTheStoresTemplates)
{
    RemotePage &page = openStorePage();
    const QByteArray template_ = sample::makeDocument(sample::DocumentKind::Docx);
    page.ask("downloadTemplate",
             {{"wdid", "1"}, {"name", "letter"}, {"url", files.add("letter.docx", template_)}});
    // The download has to be opened first, so that it can be among the recent documents.
    ASSERT_TRUE(waitFor([] { return openedFiles("notifyNewFiles").size() == 1; }));
    const QString own = writeFile(home("Documents/tax-2024.docx"), "the user's");
    // Reports the user's own document as opened, so that there is something to leave out.
    mainWindow()->notifyOpenFiles({own});

    // A limit of 10 leaves room for both documents, so the missing one was filtered and not cut
    // off.
    const QJsonValue answer = page.call("getRecommendedFiles", QVariantMap{{"maxCount", 10}});
    // The list arrives as JSON text inside the answer and has to be parsed a second time.
    EXPECT_EQ(namesOf(json(answer["plainRecommendedFiles"].toString()).toArray()),
              QStringList{"letter.docx"});
}
