/*
 * Calls the common.util methods from a page that serves KBexilCommonJsApi, then compares the JSON
 * replies and the traces they leave elsewhere. The fixture sets up two apps before the page is
 * served: a web app with a plugin, and one marked as not loaded. A call goes in through page.call,
 * and its effect is read from the reply, from a recorded launch context, from report events, from
 * tabs or from recorded actions. Steps within a test build on one another, since files, settings
 * and arguments set earlier stay in force for the later calls.
 */
#include "common/pagefolders.h"
#include "mrvlite/app/kappmgr.h"
#include "orx/settings.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/window.h"
#include "webbridge/kbexilcommonjsapi.h"

using namespace test;

namespace {

// Keeps the context of the latest launch for inspection. It returns false, and the openApp call
// that uses it is still expected to answer status "true".
class RecordingRunner : public KAppRunner
{
public:
    bool run(const QString &, const QSharedPointer<KAppContext> &context) override
    {
        last = context;
        return false;
    }

    QSharedPointer<KAppContext> last;
};

class CommonUtil : public testing::Test
{
protected:
    CommonUtil()
    {
        // The query holds k twice, around j, so that replacing a parameter and appending one give
        // visibly different URLs.
        setApps(R"({"web": {"webappUrl": "https://a.test/p?k=1&j=2&k=3", "pluginName": "plug",
                            "pluginDependParams": {"x": "own", "y": ""}},
                    "unloaded": {"loaded": false}})");
        page.serve<KBexilCommonJsApi>();
    }

    ApiPage page;
};

} // namespace

TEST_F(CommonUtil, CanOpenAppPrefersTheInstalledPluginsFlags)
{
    // With no plugin on disk the flags come from pluginDependParams. There y is empty, and the
    // reply leaves it out instead of giving "".
    const QVariantMap args{{"appId", "web"}, {"dependParams", QStringList{"x", "y"}}};
    EXPECT_EQ(page.call("common.util.canOpenApp", args),
              json(R"({"result": {"status": "true", "dependParams": {"x": "own"}}})"));

    // Once the library and its cfg.ini exist, the file decides: y is "1" from its line, and x,
    // which the file does not name, becomes "0" although the app's settings still say "own".
    writeFile(sandboxPath("suite/addons/plug/plug.so"), "");
    writeFile(sandboxPath("suite/addons/plug/cfg.ini"), "y=1\n");
    EXPECT_EQ(page.call("common.util.canOpenApp", args)["result"]["dependParams"],
              json(R"({"x": "0", "y": "1"})"));
    EXPECT_EQ(page.call("common.util.canOpenApp", {{"appId", "unloaded"}}),
              json(R"({"result": {"status": "false", "message": "plugin not found."}})"));
}

TEST_F(CommonUtil, OpenAppHandsTheRunnerItsContext)
{
    auto owned = std::make_unique<RecordingRunner>();
    // The plain pointer has to be taken before the move below, which empties owned and hands the
    // runner to the manager.
    const RecordingRunner *runner = owned.get();
    KAppMgr::getInstance()->setAppRunner(std::move(owned));
    // entrance goes in as the text "7" and must arrive as the number 7. The entry with the empty
    // name must not reach params.
    QVariantMap args{{"appId", "web"},
                     {"src", "test"},
                     {"appParams", QVariantMap{{"cmdLine", "-x"}, {"entrance", "7"}, {"", 1}}}};

    EXPECT_EQ(page.call("common.util.openApp", args), json(R"({"result": {"status": "true"}})"));
    EXPECT_EQ(runner->last->source, "test");
    EXPECT_EQ(runner->last->cmdLine, "-x");
    EXPECT_EQ(runner->last->entrance, 7);
    EXPECT_EQ(runner->last->owner, page.container()->webView());
    EXPECT_FALSE(runner->last->params.contains(""));
    EXPECT_FALSE(runner->last->params.contains("fullUrl"));

    // A replaced parameter loses every old occurrence and goes to the end, while an empty new
    // value leaves the old one alone: k=1&j=2&k=3 with k=new and an empty j becomes j=2&k=new.
    args.insert("urlQueryParams", QVariantMap{{"k", "new"}, {"j", ""}});
    page.call("common.util.openApp", args);
    EXPECT_EQ(runner->last->params.value("fullUrl"), "https://a.test/p?j=2&k=new");
    // urlQueryParams is still in args, yet the expected URL is the original query with "&k=4"
    // appended, so urlParams takes precedence when both are given.
    args.insert("urlParams", "&k=4");
    page.call("common.util.openApp", args);
    EXPECT_EQ(runner->last->params.value("fullUrl"), "https://a.test/p?k=1&j=2&k=3&k=4");
}

TEST_F(CommonUtil, OpenAppReportsEachOutcome)
{
    // The reports read below depend on this setting, so it is stored before the first call.
    EXPECT_TRUE(orx::KPluginsSettings().store("kappmgr/isNeedReport", true));
    KAppMgr::getInstance()->setAppRunner(nullptr);
    page.call("common.util.openApp", {{"appId", "web"}});
    page.call("common.util.openApp", {{"appId", "unloaded"}, {"src", "s"}});
    page.call("common.util.openApp", {{"appId", "web"}, {"src", "s"}});

    // Three calls give four reports. The two refused calls come first, in call order, and the
    // launch that succeeds accounts for the last two.
    const QJsonArray reports = events("vas_apprun_monitor");
    ASSERT_EQ(reports.size(), 4);
    EXPECT_EQ(reports[0]["result"], "failed, no src");
    EXPECT_EQ(reports[1]["result"], "failed, app object is null");
    EXPECT_EQ(reports[2]["result"], "success");
    EXPECT_EQ(reports[3]["lastoperation"], "KBexilCommonUtilHandler::openApp");
}

TEST_F(CommonUtil, TheTabOfAnAppSaysWhichAppWasAskedFor)
{
    // This replaces the fixture's apps. "designer" has no name, so its tab title has to come from
    // its widgetType, whereas "plain" shows its own name.
    setApps(R"({"designer": {"widgetType": 60}, "plain": {"name": "Plain"}})");
    for (const char *app : {"designer", "plain"}) {
        page.call("common.util.openApp", {{"appId", app}, {"src", "test"}});
        EXPECT_THAT(visibleTexts(mainWindow()->centralArea()->currentPage()),
                    testing::Contains(QString("The suite would start this app (%1), asked from "
                                              "\"test\".")
                                          .arg(app)));
    }
    // mid(1) skips the tab that stands before the two opened by the loop.
    EXPECT_EQ(tabTitles().mid(1), QStringList({"ChuangKit", "Plain"}));
}

TEST_F(CommonUtil, FindsABareFileNameOnTheDesktopWhenThePageMayUseIt)
{
    const QString path = writeFile(sandboxPath("user/Desktop/a.txt"), "");
    // The file already exists here, and still the answer is 0. The same question is answered with
    // 1 and the full path once the user's choice of the Desktop folder is remembered.
    EXPECT_EQ(page.call("common.util.isFileExist", {{"path", "a.txt"}}), json(R"({"bexist": 0})"));
    pagefolders::rememberUserChoice(sandboxPath("user/Desktop"));
    EXPECT_EQ(page.call("common.util.isFileExist", {{"path", "a.txt"}}),
              QJsonObject({{"bexist", 1}, {"filePath", path}}));
    // Remembering Desktop does not open up its parent: asking for the folder above still gives 0.
    EXPECT_EQ(page.call("common.util.isFileExist", {{"path", sandboxPath("user")}}),
              json(R"({"bexist": 0})"));
}

TEST_F(CommonUtil, OpensOnlyWebAddresses)
{
    for (const char *url : {"file:///etc/passwd", "javascript:alert(1)", ""})
        EXPECT_EQ(page.call("common.util.innerOpenUrl", {{"url", url}}), kNoAnswer) << url;
    page.call("common.util.innerOpenUrl", {{"url", "https://a.test/"}});
    // The list holds this one address, which also shows that none of the refused ones above was
    // opened.
    EXPECT_EQ(actions("openUrl"), json(R"([{"url": "https://a.test/"}])").toArray());
}
