#include "mrvlite/app/kappmgr.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/window.h"

using namespace test;

namespace {

class PartnerPages : public testing::Test
{
protected:
    PartnerPages()
    {
        setPlugins(R"({"khalixresume": {"path": "resume"}, "khalixchuangkit": {"path": "kit"}})");
        page.serve<KHalixBexilAPI>(false);
    }

    static QString shownText() { return visibleTexts(mainWindow()->centralArea()).join(' '); }

    ApiPage page;
};

} // namespace

TEST_F(PartnerPages, LoadOnceWithProgressAndRepeatTheLastQuery)
{
    for (const char *file : {"resume/a", "resume/b", "resume/c"})
        writeFile(profilePath(file), "");
    page.call("openLiteEditor");
    page.call("openLiteEditor", {{"b", "x"}, {"a", 1}});

    EXPECT_EQ(page.waitToHear("pluginloadComplete"), json(R"({"name": "khalixresume"})"));
    EXPECT_EQ(page.heard("pluginloadProgress"), json(R"([{"name": "khalixresume", "progress": 33},
        {"name": "khalixresume", "progress": 66}, {"name": "khalixresume", "progress": 100}])")
                                                    .toArray());

    page.call("openResumePage");
    EXPECT_FALSE(shownText().contains("a=1"));
    page.call("openLiteEditor");
    EXPECT_TRUE(shownText().endsWith("\na=1&b=x")) << shownText();
    EXPECT_EQ(tabTitles(), QStringList({"App", "Lite editor", "Resume", "Lite editor"}));
}

TEST_F(PartnerPages, AFailedLaunchLeavesNothingForTheNext)
{
    page.call("openLiteEditor");
    EXPECT_EQ(page.heard("pluginloadFailed"), json(R"([{"name": "khalixresume"}])").toArray());

    writeFile(profilePath("resume/a"), "");
    QFile::link("a.real", profilePath("resume/b"));
    page.call("openLiteEditor");
    page.waitToHear("pluginloadFailed", 1);

    writeFile(profilePath("resume/a.real"), "");
    ApiPage other;
    other.serve<KHalixBexilAPI>(false);
    other.call("openResumePage");
    other.waitToHear("pluginloadComplete");
    EXPECT_EQ(tabTitles(), QStringList({"App", "App", "Resume"}));
}

TEST_F(PartnerPages, AnUnlistedPluginOpensOnlyWhenItsLibraryIsThere)
{
    page.call("openTestPaper");
    EXPECT_EQ(tabTitles().size(), 1);

    writeFile(sandboxPath("suite/addons/khalixthirdapp/khalixthirdapp.so"), "");
    page.call("openTestPaper");
    EXPECT_EQ(tabTitles().last(), "Partner app");
    EXPECT_EQ(page.heard("pluginloadComplete"), json(R"([{"name": "khalixthirdapp"}])").toArray());
    EXPECT_EQ(page.heard("pluginloadFailed"), QJsonArray());
}

TEST_F(PartnerPages, ChuangKitsFlagComesFromTheLoadedPluginOrElseTheAddOnFolder)
{
    EXPECT_EQ(page.call("getChuangkitSupportFullUrl"), json(R"({"callstatus": "ok"})"));
    writeFile(sandboxPath("suite/addons/khalixchuangkit/cfg.ini"), "other=1\n");
    EXPECT_EQ(page.call("getChuangkitSupportFullUrl")["value"], "0");
    writeFile(profilePath("kit/cfg.ini"), "fullUrl=1\n");
    EXPECT_EQ(page.call("getChuangkitSupportFullUrl"),
              json(R"({"callstatus": "ok", "value": "1"})"));
}

TEST_F(PartnerPages, ProcessOnNeedsEveryArgumentAndOpensInTheBackground)
{
    const KHalixPage *home = openPage(KHalixPage::WidgetType::Home);
    QVariantMap args{{"fileId", "f"}, {"groupId", "g"}, {"pageType", "mind"}};
    page.call("openProcessonPage", args);
    EXPECT_EQ(actions("refreshPage").size(), 0);

    args.insert("parentId", "p");
    page.call("openProcessonPage", args);
    args.insert("pageType", "Mind");
    page.call("openProcessonPage", args);
    EXPECT_EQ(tabTitles(), QStringList({"App", "Home", "Mind map", "Diagram"}));
    EXPECT_EQ(mainWindow()->centralArea()->currentPage(), home);
    EXPECT_EQ(actions("refreshPage").size(), 2);

    mainWindow()->tabBar()->activateTab(2);
    EXPECT_TRUE(
        shownText().contains(R"({"fileid":"f","groupid":"g","newPage":true,"parentid":"p"})"));
}

TEST_F(PartnerPages, TheIdPhotoAppAnswersItsState)
{
    EXPECT_EQ(page.call("openZhengJianZhao"),
              json(R"({"state": "error", "errormsg": "app not exist"})"));

    setApps(R"({"26A31B5AD14C88931F106C99D14F4A7C": {}})");
    EXPECT_EQ(page.call("openZhengJianZhao"), json(R"({"state": "ok"})"));
    EXPECT_EQ(actions("runApp").at(0)["source"], "bexilpage");

    KAppMgr::getInstance()->setAppRunner(nullptr);
    EXPECT_EQ(page.call("openZhengJianZhao")["errormsg"], "KAppRunner not exist");
}
