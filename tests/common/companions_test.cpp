#include "common/companions.h"
#include "support/profile.h"

#include <future>

using namespace test;
using testing::ElementsAre;

TEST(Companions, AMissingLibraryIsReportedOnEveryCallUntilItAppears)
{
    hideAddOn("kbexilcorelite");
    const QString folder = sandboxPath("suite/addons/kbexilcorelite");
    const QString description = "path not exist " + folder + "/kbexilcorelite.so";

    EXPECT_EQ(getBexilCoreLite(), nullptr);
    EXPECT_EQ(getBexilCoreLite(), nullptr);
    const QJsonObject failure{{"result", "fail"},
                              {"error_code", ""},
                              {"error_desc", description},
                              {"type", "kbexilcorelite"}};
    EXPECT_EQ(events("bexilcore_load"), (QJsonArray{failure, failure}));
    EXPECT_EQ(logLines("KBexilCoreLite").first(), "load dll failed , " + description);

    QFile::link(buildPath("addons/kbexilcorelite"), folder);
    EXPECT_NE(getBexilCoreLite(), nullptr);
    EXPECT_EQ(events("bexilcore_load").size(), 2);
}

TEST(Companions, ABrokenLibraryIsReportedWithACode)
{
    setPlugins(R"({"kbexilbase": {"path": "broken"}})");
    const QString path = writeFile(profilePath("broken/kbexilbase.so"), "no library");

    EXPECT_EQ(getBexilUserInfo(), nullptr);
    const QJsonValue failure = events("bexilcore_load").at(0);
    EXPECT_EQ(failure["error_code"], QString::number(ENOEXEC));
    EXPECT_TRUE(failure["error_desc"].toString().endsWith(path));
}

TEST(Companions, AMissingExportIsNoLoadFailure)
{
    QFunctionPointer target = nullptr;
    resolveBaseLibFunction("NoSuchExport", target);

    EXPECT_EQ(target, nullptr);
    EXPECT_TRUE(events("bexilcore_load").isEmpty());
    EXPECT_THAT(logLines("KBexilResBaseLib"), ElementsAre("no plugin:[kbexilbase] configred"));
}

TEST(Companions, ALoadedLibraryWinsOverTheConfiguration)
{
    ASSERT_NE(getBexilUserInfo(), nullptr);
    setPlugins(R"({"kbexilbase": {"path": "elsewhere"}, "other": {"path": "elsewhere"}})");

    EXPECT_TRUE(QFile::exists(GetModulePath("kbexilbase")));
    EXPECT_EQ(GetModulePath("other"), profilePath("elsewhere/other.so"));
}

TEST(Companions, ConcurrentFirstCallsShareOneStoreCoreOnTheGuiThread)
{
    std::vector<std::future<IKBexilCoreLite *>> calls(8);
    for (auto &call : calls)
        call = std::async(std::launch::async, getBexilCoreLite);
    for (auto &call : calls) {
        IKBexilCoreLite *core = call.get();
        EXPECT_EQ(core, getBexilCoreLite());
    }
    EXPECT_EQ(logLines("KBexilCoreLite").size(), 1);

    setStoreCoreConfig(R"({"64963": {"enable": true}})");
    EXPECT_TRUE(
        waitFor([] { return getBexilCoreLite()->configValue(64963, "enable", false).toBool(); }));
}
