/*
 * Drives the calls a web page makes to open shops, pages and local files or to message an editor
 * page, and checks both the JSON reply and the effect it leaves behind. The fixture installs a
 * plugin list, an app list and a recording runner in the application manager, then serves the API
 * on a page. Replies arrive at once but launches happen later, so a test has to wait before it
 * reads recorded runs. Other effects are read back as recorded actions, log lines and tab titles.
 */
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixapprunner.h"
#include "sample/documents.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/window.h"
#include "webbridge/kbexilcommonjsapi.h"

using namespace test;
using WidgetType = KHalixPage::WidgetType;

namespace {

// Starts nothing: each launch becomes an array of app id, source and parameters, so a whole
// sequence can be compared with one JSON literal, in launch order.
class RecordingRunner : public KHalixAppRunner
{
public:
    bool run(const QString &appId, const QSharedPointer<KAppContext> &context) override
    {
        runs.append(
            QJsonArray{appId, context->source, QJsonObject::fromVariantMap(context->params)});
        // Reporting success keeps the caller on its normal path, so failures seen in the tests
        // come from checks made before the runner.
        return true;
    }

    QJsonArray runs;
};

class Navigation : public testing::Test
{
protected:
    Navigation()
    {
        setPlugins(R"({"kbexilresource": {"path": "home"}})");
        // Both spellings of the symbol dialog are installed, so a different answer for one of them
        // comes from its spelling and not from a missing app.
        setApps(R"({"bexilresourceshop": {}, "app": {}, "symbolDlg": {}, "SYMBOLDLG": {}})");
        // Ownership passes to the manager here, and the member stays a borrowed pointer. Once a
        // test installs another runner, it must not be used again.
        KAppMgr::getInstance()->setAppRunner(std::unique_ptr<KAppRunner>(runner));
        page.serve<KBexilCommonJsApi>();
    }

    // The arguments must be the text of a JSON object; anything else turns into an empty map
    // without an error.
    QJsonValue call(const QString &method, const QString &args)
    {
        return page.call(method, json(args).toObject().toVariantMap());
    }

    RecordingRunner *runner = new RecordingRunner;
    ApiPage page;
};

} // namespace

TEST_F(Navigation, RunsTheShopLaterWithOnlyTheKnownArguments)
{
    // The unknown key and the forcePopupMode value "true" are both dropped from the recorded run,
    // whereas "1" in the second call is kept. A missing action or app type gets a default, but an
    // empty app type is passed on as empty.
    EXPECT_EQ(call("openBexilResourceShop", R"({"entry": "e", "forcePopupMode": "true", "x": 1})"),
              json(R"({"result": true, "message": ""})"));
    call("openBexilResourceShop",
         R"({"entry": "f", "forcePopupMode": "1", "apptype": "", "action": "a"})");
    // A launch made inside the call itself would already be in the list and fail here.
    EXPECT_TRUE(runner->runs.isEmpty());

    ASSERT_TRUE(waitFor([&] { return runner->runs.size() == 2; }));
    EXPECT_EQ(runner->runs, json(R"([
        ["bexilresourceshop", "e", {"entry": "e", "action": "home", "appType": "halix"}],
        ["bexilresourceshop", "f",
         {"entry": "f", "action": "a", "appType": "", "forcePopupMode": "1"}]])")
                                .toArray());
}

TEST_F(Navigation, SaysWhyTheShopDoesNotOpen)
{
    // The entry is missing too, so this also fixes the order of checks: the type is refused before
    // the entry is looked at.
    EXPECT_EQ(call("openBexilResourceShop", R"({"type": "taskpane"})")["message"],
              "taskpane cannot use");
    EXPECT_EQ(call("openBexilResourceShop", "{}")["message"], "entry cannot be empty");
    // An empty action is refused, although leaving it out altogether is accepted and filled in.
    EXPECT_EQ(call("openBexilResourceShop", R"({"entry": "e", "action": ""})")["result"], false);
    EXPECT_EQ(page.call("getBexilResourceShopInfo"),
              json(R"({"result": true, "shop": true, "taskpane": false})"));

    // With no apps installed, the same empty arguments that gave the entry error now give the
    // plugin error, so that check comes first.
    setApps("{}");
    EXPECT_EQ(call("openBexilResourceShop", "{}")["message"], "plugin cannot use");
    EXPECT_EQ(page.call("getBexilResourceShopInfo")["shop"], false);
}

TEST_F(Navigation, TellsWhetherAPageMayOpenAndHow)
{
    // Plugin and app names are matched by exact case. In the first row neither name matches an
    // installed one, and the open mode comes back empty as well.
    const std::tuple<QString, bool, QString> cases[] = {
        {R"({"pluginName": "KBexilResource", "appId": "BexilResourceShop"})", false, ""},
        {R"({"pluginName": "kbexilresource", "appId": "app"})", true, "popup"},
        {R"({"pluginName": "kbexilresource", "appId": "symbolDlg"})", false, "popup"},
        {R"({"pluginName": "kbexilresource", "appId": "SYMBOLDLG"})", true, "popup"},
        {R"({"pluginName": "other", "appId": "app"})", false, "popup"},
        {R"({"command": "c"})", false, "taskpane"},
    };
    for (const auto &[args, enabled, mode] : cases) {
        const QJsonValue reply = call("getBexilPageEnabled", args);
        EXPECT_EQ(reply["code"], enabled) << args;
        // The result is a string holding JSON text, so it is parsed a second time before
        // comparing.
        EXPECT_EQ(json(reply["result"].toString()),
                  QJsonObject({{"ret", enabled}, {"openmode", mode}}));
    }
    EXPECT_EQ(page.call("getBexilPageEnabled"), json(R"({"code": false, "result": "args empty"})"));
}

TEST_F(Navigation, AnswersEachOpenMode)
{
    // An empty error stands for success, and the loop derives the expected result flag from it.
    // The mode is matched without regard to case, as "Popup" in the last row shows, and an
    // unfamiliar mode still succeeds.
    const std::pair<QString, QString> cases[] = {
        {"{}", "args empty"},
        {R"({"appId": "app"})", "open mode is empty"},
        {R"({"openmode": "TaskPane"})", ""},
        {R"({"openmode": "other"})", ""},
        {R"({"openmode": "emedd"})", "OpenPluginBexilCommonPage failed"},
        {R"({"openmode": "popup", "appId": "SYMBOLDLG"})", "symbolDlg Exec error"},
        {R"({"openmode": "popup", "appId": "Wordart_resourceshop"})", "runApp failed"},
        {R"({"openmode": "popup", "appId": "app"})", "entry cannot be empty"},
        {R"({"openmode": "Popup", "appId": "app", "entry": "e"})", ""},
    };
    for (const auto &[args, error] : cases) {
        EXPECT_EQ(call("openBexilPage", args),
                  QJsonObject({{"result", error.isEmpty()}, {"message", error}}))
            << args;
    }
    ASSERT_TRUE(waitFor([&] { return !runner->runs.isEmpty(); }));
    // Of the nine calls only the last launches an app; the other modes that answered success must
    // not add a run.
    EXPECT_EQ(runner->runs.size(), 1);

    // This gives up the recording runner, so only the reply can be checked from here on.
    KAppMgr::getInstance()->setAppRunner(nullptr);
    EXPECT_EQ(call("openBexilPage", R"({"openmode": "popup", "entry": "e"})")["message"],
              "on_processHost_halixRunApp error");
}

TEST_F(Navigation, APopupOfAnUnknownAppLeavesATraceButNoTab)
{
    // The real runner replaces the recording one, because the warning and the missing tab are its
    // own behaviour.
    KAppMgr::getInstance()->setAppRunner(std::make_unique<KHalixAppRunner>());
    call("openBexilPage", R"({"openmode": "popup", "appId": "unknown", "entry": "e"})");

    ASSERT_TRUE(waitFor([] { return !actions("runApp").isEmpty(); }));
    EXPECT_EQ(logLines("KHalixAppRunner", "warning"), QStringList{"unknown is not installed"});
    EXPECT_EQ(tabTitles().size(), 1);
}

TEST_F(Navigation, EmbedsAPluginPageBehindTheCaller)
{
    // A second tab is opened first so that the position of the embedded page shows: it must land
    // right after "App", not at the end.
    openPage(WidgetType::Home);
    call("openBexilPage", R"({"openmode": "emedd", "pluginName": "kbexilresource",
        "type": "pageBanber", "appId": "Picture_resourceshop", "pageMoveToNext": true})");

    ASSERT_TRUE(waitFor([] { return tabTitles().size() == 3; }));
    EXPECT_EQ(tabTitles(), QStringList({"App", "Banber", "Home"}));
    // The app id reaches the page with "_split" appended.
    EXPECT_TRUE(visibleTexts(mainWindow()->centralArea())
                    .join(' ')
                    .contains("appId=Picture_resourceshop_split&openmode=emedd&"));
}

TEST_F(Navigation, OpensASplitShopInItsStoredMode)
{
    const QString prefix = "common.bexilresource.";
    // The placeholder sits just before the closing brace, so a test can add another member, such
    // as a mode, or nothing.
    const QString app = R"({"appId": "app", "entry": "e", "extra": {"k": 1}%1})";
    EXPECT_EQ(call(prefix + "getOpenSplitResourceShopMode", app.arg(""))["result"], 0);
    call(prefix + "setOpenSplitResourceShopMode", app.arg(R"(, "mode": 2)"));
    EXPECT_EQ(call(prefix + "getOpenSplitResourceShopMode", app.arg(""))["result"], 2);

    // With mode 2 stored a plain open is refused, while the same call with forcePopup set goes
    // through.
    EXPECT_EQ(call(prefix + "openSplitResourceShop", app.arg(""))["result"], false);
    EXPECT_EQ(call(prefix + "openSplitResourceShop", app.arg(R"(, "forcePopup": true)"))["result"],
              true);
    ASSERT_TRUE(waitFor([&] { return !runner->runs.isEmpty(); }));
    // The nested object arrives as compact JSON text, not as an object.
    EXPECT_EQ(runner->runs.first().toArray().last()["extra"], R"({"k":1})");
}

TEST_F(Navigation, OpensFoldersAndDocumentsButNothingThatWouldRun)
{
    // The name holds characters with a meaning in URLs. Built carelessly, a URL would be cut at
    // "#" or "?", and "%41" would turn into "A".
    const QString folder = sandboxPath("a#1?b %41");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray docx = sample::makeDocument(sample::DocumentKind::Docx);
    const QByteArray html = "<!DOCTYPE html><html><script>alert(1)</script></html>";
    QFile elf(buildPath("bin/halix"));
    ASSERT_TRUE(elf.open(QIODevice::ReadOnly));
    // The start of a real executable, used below as the content of a file named like a PDF.
    const QByteArray program = elf.read(4096);
    // As every file on an exFAT or NTFS stick or an SMB share is.
    const auto executable = [](const QString &path) {
        // This call replaces the whole permission set, so the owner's read and write rights are
        // listed again beside the execute bits.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                        | QFile::ExeGroup | QFile::ExeOther);
        return path;
    };
    // A file opens only if both its name and its content pass; an execute bit alone does not
    // refuse it. The four-byte sample gives its length explicitly because it ends in a zero byte,
    // which would otherwise be cut off.
    const std::pair<QString, bool> cases[] = {
        {folder + '/', true},
        {writeFile(folder + "/letter.docx", docx), true},
        {writeFile(sandboxPath("old.doc"), "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"), true},
        {writeFile(sandboxPath("own.qlx"), QByteArray("\x01\x02\x03\x00", 4)), true},
        {writeFile(sandboxPath("report.pdf"), "%PDF-1.4\n"), true},
        {writeFile(sandboxPath("photo.png"), "\x89PNG\r\n\x1a\n"), true},
        {writeFile(sandboxPath("notes.txt"), "plain words"), true},
        {writeFile(sandboxPath("sales.txt"), "% of sales\n"), true},
        {writeFile(sandboxPath("data.json"), R"({"a": 1})"), true},
        {writeFile(sandboxPath("table.csv"), "a,b\n1,2\n"), true},
        {writeFile(sandboxPath("empty.txt"), ""), true},
        {executable(writeFile(sandboxPath("stick/thesis.docx"), docx)), true},
        {executable(writeFile(sandboxPath("stick/notes.txt"), "plain words")), true},
        {writeFile(sandboxPath("page.html"), html), false},
        {writeFile(sandboxPath("page.xml"), "<?xml version=\"1.0\"?><a/>"), false},
        {writeFile(sandboxPath("drawing.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"),
         false},
        {writeFile(sandboxPath("run.desktop"), "[Desktop Entry]\nExec=sh\n"), false},
        {writeFile(sandboxPath("run.sh"), "echo"), false},
        {writeFile(sandboxPath("tool.js"), "alert(1)"), false},
        {writeFile(sandboxPath("package.deb"), "!<arch>\ndebian-binary   "), false},
        {writeFile(sandboxPath("package.rpm"), "\xed\xab\xee\xdb"), false},
        {writeFile(sandboxPath("app.flatpakref"), "[Flatpak Ref]\nName=a\n"), false},
        {writeFile(sandboxPath("app.jnlp"), "<?xml version=\"1.0\"?><jnlp/>"), false},
        // The name says document, the content says program or page.
        {writeFile(sandboxPath("script.txt"), "#!/bin/sh\necho\n"), false},
        {writeFile(sandboxPath("binary.pdf"), program), false},
        {writeFile(sandboxPath("launcher.docx"), "[Desktop Entry]\nExec=sh\n"), false},
        {writeFile(sandboxPath("page.txt"), html), false},
        // The content says document, the name says program.
        {writeFile(sandboxPath("letter.desktop"), docx), false},
        {writeFile(sandboxPath("report.sh"), "plain words"), false},
        {sandboxPath("missing.docx"), false},
    };
    int opened = 0;
    for (const auto &[path, opens] : cases) {
        // The leading slash is removed, so the call receives "tmp/x" for "/tmp/x".
        EXPECT_EQ(page.call("openLocalPath", {{"path", path.mid(1)}})["open"], opens) << path;
        if (opens) {
            // Converting the URL back to a path proves that special characters survived. Cleaning
            // the expected path drops the trailing slash of the folder case.
            EXPECT_EQ(QUrl(actions("openUrl").last()["url"].toString()).toLocalFile(),
                      QDir::cleanPath(path));
            ++opened;
        }
    }
    // Equal totals show that no refused path was handed on for opening.
    EXPECT_EQ(actions("openUrl").size(), opened);
}

TEST_F(Navigation, HandsAMessageToOnePageOfTheEditor)
{
    mainWindow()->notifyOpenFiles({sandboxPath("letter.DOCX")});
    KHalixApplication::instance()->createMainWindow()->centralArea()->addPage(WidgetType::Writer);
    const QString args = R"({"targetPage": "%1", "data": {"funcEntry": "x", "n": 1, "e": ""}})";

    // The target name is case-sensitive: "Writer" is refused and "writer" accepted.
    EXPECT_EQ(call("notifyComponentMsg", args.arg("sq"))["result"], false);
    EXPECT_EQ(call("notifyComponentMsg", args.arg("Writer"))["result"], false);
    EXPECT_EQ(call("notifyComponentMsg", args.arg("writer"))["result"], true);
    // Exactly one message is recorded, even with a second window open. The caller's funcEntry is
    // overwritten, the number becomes a string and the empty value is kept.
    EXPECT_EQ(actions("notifyAppcenterMsg"),
              json(R"([{"type": 3, "message": {"funcEntry": "kbexiljsapi", "n": "1", "e": ""}}])")
                  .toArray());
}
