/*
 * Follows the shortcut, plugin page and feature list methods from a page's call to their effects
 * in events, tabs, recorded actions and files on the desktop. The fixture offers one plugin that
 * loads and two that do not. Loading ends later, in a pluginloadComplete or pluginloadFailed
 * event, so tests wait for those before they count anything. page.call checks the direct reply,
 * while page.ask is used where the answer comes through the callback.
 */
#include "common/replies.h"
#include "khalixium/khalixapplication.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"
#include "tolmar/files.h"
#include "webbridge/kbexilcommonjsapi.h"

#include <httplib.h>

using namespace test;

namespace {

class Handlers : public testing::Test
{
protected:
    Handlers()
    {
        // "good" has a folder and a feature list, "broken" has a folder that must not load, and
        // "absent" has neither a path nor files.
        setPlugins(R"({"good": {"path": "good", "featureList": "a,b"}, "broken": {"path": "broken"},
                       "absent": {}})");
        writeFile(profilePath("good/cfg.ini"), "");
        writeFile(profilePath("broken/a"), "");
        // The link's target does not exist. It lies next to an ordinary file, so the folder is
        // there and has content, but loading "broken" is expected to fail.
        QFile::link("nowhere", profilePath("broken/b"));
        page.serve<KBexilCommonJsApi>();
    }

    // The default page type is one that is known and opens a tab titled "Resume". The outcome is
    // heard as an event, so callers wait for it separately.
    void openPluginPage(const QString &name, const QString &type = "pageResume")
    {
        page.call("bexil.util.openHalixPluginPage", {{"pluginName", name}, {"pageType", type}});
    }

    ApiPage page;
};

} // namespace

TEST_F(Handlers, NameTheFirstMissingArgument)
{
    // Most rows give just the arguments that are checked before the missing one, which pins the
    // order of the checks: a shortcut with nothing but an icon complains about the callback, and
    // one with callback and icon complains about the argument. The deleteDesktopShortCut row
    // passes a map as the name, and a value that is not text counts as empty.
    const std::tuple<QString, QVariantMap, QString> cases[] = {
        {"bexil.util.creatDesktopShortCut", {{"icon", "i"}}, "callback empty"},
        {"bexil.util.creatDesktopShortCut", {{"callback", "c"}}, "icon empty"},
        {"bexil.util.creatDesktopShortCut", {{"callback", "c"}, {"icon", "i"}}, "argument empty"},
        {"bexil.util.creatDesktopShortCut",
         {{"callback", "c"}, {"icon", "i"}, {"argument", "a"}},
         "shortCutName empty"},
        {"bexil.util.resolveDesktopShortCut", {}, "shortCutName empty"},
        {"bexil.util.resolveDesktopShortCut", {{"shortCutName", "n"}}, "argument empty"},
        {"bexil.util.deleteDesktopShortCut",
         {{"shortCutName", QVariantMap()}},
         "shortCutName empty"},
        {"common.util.canOpenApp", {}, "appId can not be empty."},
        {"common.util.openApp", {}, "appId can not be empty."},
        {"common.util.openApp", {{"appId", "a"}}, "src can not be empty."},
        {"common.util.isFileExist", {}, "path can not be empty."},
        {"common.bexilresource.openSplitResourceShop", {}, "appId can not be empty."},
        {"common.bexilresource.getOpenSplitResourceShopMode", {}, "appId can not be empty."},
        {"common.bexilresource.setOpenSplitResourceShopMode", {}, "appId can not be empty."},
        {"common.bexilresource.setOpenSplitResourceShopMode",
         {{"appId", "a"}},
         "mode can not be empty."},
    };
    for (const auto &[method, args, error] : cases)
        EXPECT_EQ(page.call(method, args), QJsonObject::fromVariantMap(errorReply(error)))
            << method;

    // This method reports its error as errormsg inside result, not in the shape that errorReply
    // gives, so it is checked apart from the table.
    EXPECT_EQ(page.call("openHalixPluginPage")["result"]["errormsg"],
              "plugin name can not be empty.");
    EXPECT_EQ(page.call("openHalixPluginPage", {{"pluginName", "p"}})["result"]["errormsg"],
              "page type can not be empty.");
}

TEST_F(Handlers, ReportAPluginThatDoesNotLoadButNoUnknownPageType)
{
    // Four different ways to fail: a folder with a dangling link, an entry without files, a name
    // that is not in the list, and a name that climbs out of the plugin folder with "..", although
    // it leads to an add-on.
    const QString failing[] = {"broken", "absent", "unlisted", "../addons/kbexilpage"};
    for (const QString &name : failing) {
        // The number of failures heard so far is the index of the next one. Waiting for that index
        // keeps an earlier failure from ending the wait: for "absent" it is 1, since "broken" has
        // already taken 0.
        const int index = page.heard("pluginloadFailed").size();
        openPluginPage(name);
        EXPECT_EQ(page.waitToHear("pluginloadFailed", index)["name"], name);
    }
    // The unknown page type is asked for before the good one, so that once the later open
    // completes, the exact counts below show that the earlier one caused no event and no tab.
    openPluginPage("good", "pageNobodyKnows");
    openPluginPage("good");
    page.waitToHear("pluginloadComplete");

    EXPECT_EQ(page.heard("pluginloadComplete").size(), 1);
    EXPECT_EQ(page.heard("pluginloadFailed").size(), 4);
    EXPECT_EQ(tabTitles(), QStringList({"App", "Resume"}));
    // Index 1 is the second load, that of "absent", because the names were opened in the order of
    // the array.
    EXPECT_EQ(actions("loadPlugin").at(1), json(R"({"name": "absent", "loaded": false})"));
}

TEST_F(Handlers, CloseACallerThatAskedToMakeWayForOnePage)
{
    // The property sits on the calling page and has to be set before the first open, which reads
    // it.
    page.page()->setProperty("closeAfterOpen", true);
    openPluginPage("kbexilpage");
    // The second request comes while the caller is still making way for the first. It must add
    // neither a tab nor another pluginloadComplete.
    openPluginPage("kbexilpage");

    // The caller's page disappears later, from the event loop, so the tabs are counted after it is
    // gone.
    ASSERT_TRUE(waitFor([&] { return !page.page(); }));
    EXPECT_EQ(tabTitles(), QStringList{"Resume"});
    EXPECT_EQ(mainWindow()->centralArea()->pageCount(), 1);
    EXPECT_EQ(page.heard("pluginloadComplete").size(), 1);
}

TEST_F(Handlers, DropWhatIsPendingWhenThePageCloses)
{
    TestStore store;
    // The icon comes from a route on the local server, so creating the shortcut has a download to
    // wait for when the page closes.
    store.server().http().Get("/i.ico", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("icon", "image/x-icon");
    });
    store.start();
    // Four requests are left unfinished here: a plugin page, an embedded page, a feature list and
    // a shortcut. No events are waited for between them and the close.
    openPluginPage("good");
    page.call("openBexilPage",
              {{"openmode", "emedd"}, {"pluginName", "good"}, {"type", "pageResume"}});
    page.call("bexil.util.getPluginFeatureList", {{"pluginName", "good"}, {"callback", "c"}});
    page.call("bexil.util.creatDesktopShortCut", {{"callback", "c"},
                                                  {"icon", store.url("/i.ico")},
                                                  {"argument", "a"},
                                                  {"shortCutName", "Closed"}});
    page.close();

    // The plugin load and the icon download go on without the page. Waiting for their traces makes
    // the checks below meaningful, as the absence of a tab or a shortcut would otherwise prove
    // just that it was too early to look.
    ASSERT_TRUE(waitFor([] {
        return !actions("loadPlugin").isEmpty()
               && QFile::exists(profilePath("data/bexilcommon/icon/i.ico"));
    }));
    // One more round of events lets a callback that was queued by the finished work run before its
    // absence is checked.
    KHalixApplication::processEvents();
    EXPECT_EQ(tabTitles(), QStringList());
    EXPECT_EQ(actions("createDesktopShortCut"), QJsonArray());
}

TEST_F(Handlers, GiveTheFeatureListOfAPluginThatLoads)
{
    const QString method = "bexil.util.getPluginFeatureList";
    const QJsonValue none = json(R"({"callstatus": "ok", "featureList": ""})");
    // A plugin that is unknown or does not load gives an empty list with callstatus "ok", not an
    // error. The unknown one is answered in the reply itself, the other through the callback,
    // after the attempt to load it.
    EXPECT_EQ(page.call(method, {{"pluginName", "unlisted"}}), none);
    EXPECT_EQ(page.ask(method, {{"pluginName", "broken"}}), none);
    EXPECT_EQ(page.ask(method, {{"pluginName", "good"}})["featureList"], "a,b");
}

TEST_F(Handlers, SayWhyAShortcutWasNotCreated)
{
    TestStore store;
    store.start();
    // The parent folder "no" does not exist either, so the icon cannot be saved at this path.
    const QString orphan = sandboxPath("no/parent");
    // Each row changes at most one argument of an otherwise complete request. "/icons/" ends in a
    // slash and so yields no file name to save the icon under. The empty row leaves the request as
    // it is and fails at the download, since the server has no route for /no.ico.
    const std::pair<QVariantMap, QString> cases[] = {
        {{{"shortCutName", "../x"}}, "shortCutName invalid"},
        {{{"saveIconName", "../x.ico"}}, "saveIconName invalid"},
        {{{"icon", store.url("/icons/")}}, "saveIconName invalid"},
        {{{"saveIconPath", orphan}}, "errorPath=" + orphan},
        {{}, "404"},
    };
    for (const auto &[changes, words] : cases) {
        QVariantMap args{{"icon", store.url("/no.ico")}, {"argument", "a"}, {"shortCutName", "n"}};
        // Inserting a map overwrites the keys that are already there, so {"shortCutName", "../x"}
        // takes the place of "n" and the other arguments stay.
        args.insert(changes);
        const QJsonValue reply = page.ask("bexil.util.creatDesktopShortCut", args);
        // callstatus says that the call itself was handled. Whether the shortcut exists is told by
        // success, with the reason in errormsg.
        EXPECT_EQ(reply["callstatus"], "ok");
        EXPECT_EQ(reply["success"], false);
        EXPECT_TRUE(reply["errormsg"].toString().contains(words)) << reply["errormsg"].toString();
    }
    EXPECT_EQ(actions("createDesktopShortCut"), QJsonArray());
}

TEST_F(Handlers, ReplaceAndDeleteOnlyTheLauncherThatTheAddOnWroteUnchanged)
{
    TestStore store;
    store.server().http().Get("/i.ico", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("icon", "image/x-icon");
    });
    store.start();
    // Keeps the name "Plan" and the icon fixed and varies the argument alone, so the app_id found
    // in a file tells which call wrote it.
    const auto create = [&](const QString &arguments) {
        return page.ask(
            "bexil.util.creatDesktopShortCut",
            {{"icon", store.url("/i.ico")}, {"argument", arguments}, {"shortCutName", "Plan"}});
    };
    const auto remove = [&](const QString &name) {
        return page.call("bexil.util.deleteDesktopShortCut", {{"shortCutName", name}})["success"];
    };
    const QString launcher = sandboxPath("user/Desktop/Plan.desktop");
    const QString numbered = sandboxPath("user/Desktop/Plan(1).desktop");

    ASSERT_EQ(create("/run_app /app_id=a")["success"], true);
    // The launcher is still as the first call wrote it, so the second call replaces it in place
    // and no "Plan(1)" appears.
    ASSERT_EQ(create("/run_app /app_id=b")["success"], true);
    EXPECT_TRUE(tolmar::readFile(launcher).contains("app_id=b"));
    EXPECT_FALSE(QFile::exists(numbered));

    // The user renames it on the desktop, which rewrites its name line.
    QByteArray edited = tolmar::readFile(launcher);
    edited.replace("Name=Plan", "Name=My plan");
    writeFile(launcher, edited);
    // The edited launcher no longer counts as the add-on's own. The new one goes to
    // "Plan(1).desktop", and deleting "Plan" is refused and leaves the user's text byte for byte.
    ASSERT_EQ(create("/run_app /app_id=c")["success"], true);
    EXPECT_EQ(remove("Plan"), false);
    EXPECT_EQ(tolmar::readFile(launcher), edited);
    EXPECT_TRUE(tolmar::readFile(numbered).contains("app_id=c"));
    // The numbered launcher was written by the call above and not touched since, so it may be
    // deleted under its numbered name.
    EXPECT_EQ(remove("Plan(1)"), true);
    EXPECT_FALSE(QFile::exists(numbered));
}

TEST(PluginPage, FailsAtOnceWithoutTheBaseServices)
{
    // The base add-on is hidden before the page and its interface are created, which is why this
    // test builds its own page instead of using the fixture.
    hideAddOn("kbexilbase");
    setPlugins(R"({"p": {}})");
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    // One set of arguments serves the three methods below: openmode matters to openBexilPage,
    // pluginName and pageType to openHalixPluginPage.
    const QVariantMap args{{"pluginName", "p"}, {"pageType", "pageResume"}, {"openmode", "emedd"}};

    page.call("openHalixPluginPage", args);
    // There is no wait here: the failure must have been heard by the time the call returns.
    EXPECT_EQ(page.heard("pluginloadFailed"), json(R"([{"name": "p"}])").toArray());
    EXPECT_EQ(page.call("bexil.util.getPluginFeatureList", args),
              json(R"({"callstatus": "error", "message": "getBexilNetWork failed"})"));
    EXPECT_EQ(page.call("openBexilPage", args)["message"], "OpenPluginBexilCommonPage failed");
}
