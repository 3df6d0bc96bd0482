#include "common/moduleidentity.h"
#include "common/pagefolders.h"
#include "orx/deployment.h"
#include "orx/dirs.h"
#include "storeapi/khalixbexilapi.h"
#include "storeapi/pagesettings.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "tolmar/files.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace test;

namespace {

class StoreSettings : public testing::Test
{
protected:
    StoreSettings() { page.serve<KHalixBexilAPI>(false); }

    QJsonValue setFolder(const QString &path)
    {
        return page.call("setTemplateDownDir", {{"path", path}});
    }

    ApiPage page;
};

} // namespace

TEST_F(StoreSettings, SmallServicesIgnoreEmptyTexts)
{
    EXPECT_EQ(page.call("copyToClipboard", {{"data", "kept"}}), "success");
    EXPECT_EQ(page.call("copyToClipboard", {{"data", ""}}), "fail");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");

    EXPECT_EQ(page.call("writeLogInfo", {{"info", "as it is"}}), kNoAnswer);
    page.call("writeLogInfo", {{"text", "for the common method"}});
    EXPECT_EQ(logLines(GetSelfModuleName()), QStringList{"as it is"});
    EXPECT_EQ(logLines("KBexilCommonJsApi"), QStringList());
}

TEST_F(StoreSettings, TellThePageAboutTheInstallation)
{
    setDeployment(R"({"iconKey": "the key"})");
    EXPECT_EQ(page.call("getCustomInfo"), json(R"({"icon_aes_key": "the key"})"));
    EXPECT_EQ(page.call("getAppInfo")["platform"], "linux");
}

TEST_F(StoreSettings, ValuesAreKeptAsText)
{
    const QVariantMap query{{"key", "k"}, {"defaultValue", "D"}};
    EXPECT_EQ(page.call("getRegeditValue", query), json(R"({"message": "success", "value": "D"})"));
    EXPECT_EQ(page.call("setRegeditValue", {{"key", "k"}, {"value", true}})["message"], "success");
    EXPECT_EQ(page.call("getRegeditValue", query)["value"], "true");
    EXPECT_EQ(orx::KPluginsSettings().value("kbexilpage/k"), "true");

    const QJsonValue error = json(R"({"message": "error"})");
    EXPECT_EQ(page.call("getRegeditValue"), error);
    EXPECT_EQ(page.call("setRegeditValue"), error);
    EXPECT_EQ(page.call("setRegeditValue", {{"value", "without a key"}}), error);
}

TEST_F(StoreSettings, LocalStorageIsSharedByPagesButNotWithDialogs)
{
    ApiPage other;
    other.serve<KHalixBexilAPI>(false);
    ApiPage dialog;
    dialog.serve<KHalixBexilAPI>(true);
    const QVariantMap key{{"key", "it's"}};

    page.call("localstorageAdd", {{"key", "it's"}, {"value", "old"}});
    EXPECT_EQ(page.call("localstorageAdd", {{"key", "it's"}, {"value", QVariantList{1, "模"}}}),
              json(R"({"callstatus": "ok"})"));
    EXPECT_EQ(other.call("localstorageGet", key)["result"], R"([1,"模"])");
    EXPECT_EQ(dialog.call("localstorageGet", key)["result"], QJsonValue());

    other.call("localstorageDel", key);
    EXPECT_EQ(page.call("localstorageGet", key), json(R"({"callstatus": "ok", "result": null})"));
    EXPECT_EQ(page.call("localstorageAdd", {{"value", "v"}})["callstatus"], "error");
}

TEST_F(StoreSettings, TheTemplateFolderFallsBackWhileItIsMissing)
{
    const QString folder = sandboxPath("new/templates");
    pagefolders::rememberUserChoice(sandboxPath("new"));
    EXPECT_EQ(setFolder(folder), 1);
    EXPECT_EQ(page.call("getTemplateDownDir")["path"], folder);
    EXPECT_GT(page.call("getTemplateDownDir")["size"].toString().toULongLong(), 0U);
    EXPECT_EQ(TemplateDownDir::path("Paglo"), profilePath("templates"));

    ASSERT_TRUE(QDir().rmdir(folder) && QDir().rmdir(profilePath("templates")));
    EXPECT_EQ(page.call("getTemplateDownDir")["path"], profilePath("templates"));
    EXPECT_EQ(page.call("getDefaultTemplateDownDir"), profilePath("templates"));
    EXPECT_TRUE(QFile::exists(profilePath("templates")));
    EXPECT_EQ(orx::KCommonSettings().value("qlxhomeoptions/TemplateDownPath"), folder);
}

TEST_F(StoreSettings, SettingsThatCannotBeWrittenAreNoSuccess)
{
    for (const char *file : {"settings/common.ini", "settings/plugins.ini"})
        ASSERT_TRUE(QDir().mkpath(profilePath(file)));
    EXPECT_EQ(setFolder(profilePath("templates/sub")), 3);
    EXPECT_EQ(page.call("setRegeditValue", {{"key", "k"}, {"value", "v"}})["message"], "error");
}

TEST_F(StoreSettings, AWriteThatIsRefusedLeavesTheValueAsItWas)
{
    const QString chosen = profilePath("templates/mine");
    ASSERT_EQ(setFolder(chosen), 1);
    const QVariantMap regedit{{"plugin", "my"}, {"key", "k"}};
    const QVariantMap fresh{{"plugin", "my"}, {"key", "fresh"}};
    const auto setRegedit = [this](QVariantMap args, const char *value) {
        args.insert("value", value);
        return page.call("setPluginRegeditValue", args)["callstatus"];
    };
    ASSERT_EQ(setRegedit(regedit, "old"), "ok");
    ASSERT_EQ(page.call("setPreviewIdVisible", {{"visible", false}})["status"], "ok");
    const QString splitMode = "common.bexilresource.setOpenSplitResourceShopMode";
    const QVariantMap shop{{"appId", "picture_resourceshop"}};
    ASSERT_EQ(page.call(splitMode, {{"appId", "picture_resourceshop"}, {"mode", 1}})["result"],
              true);
    // Several keys at once, one of them a removal of a key and the keys below it.
    orx::KPluginsSettings several;
    ASSERT_TRUE(several.store({{"group/a", 1}, {"group/b/c", 2}}));
    const QVariantMap changes{{"group/a", 10}, {"group/b", QVariant()}, {"group/d", 4}};
    const QString previewFile = orx::dirs::officeData() + "/bexil_bexilpage/common.ini";
    ASSERT_TRUE(QFile::exists(previewFile));
    const QString settings = profilePath("settings");

    // The file itself, and the folder where its new version would be written first.
    const QStringList refusals[] = {
        {settings + "/common.ini", settings + "/plugins.ini", previewFile},
        {settings, QFileInfo(previewFile).path()},
    };
    for (const QStringList &paths : refusals) {
        SCOPED_TRACE(paths.first());
        {
            std::vector<std::unique_ptr<ReadOnlyFile>> readOnly;
            for (const QString &path : paths) {
                readOnly.push_back(std::make_unique<ReadOnlyFile>(path));
                // Root writes whatever the mode says, and may lack the right to say otherwise.
                if (!readOnly.back()->isReadOnly())
                    GTEST_SKIP() << "cannot make " << path.toStdString() << " read-only";
            }
            EXPECT_EQ(setFolder(profilePath("templates/refused")), 3);
            EXPECT_EQ(page.call("getTemplateDownDir")["path"], chosen);
            EXPECT_EQ(setRegedit(regedit, "new"), "error");
            EXPECT_EQ(page.call("getPluginRegeditValue", regedit)["value"], "old");
            EXPECT_EQ(setRegedit(fresh, "new"), "error");
            EXPECT_EQ(orx::KPluginsSettings().contains("my/fresh"), false);
            EXPECT_EQ(page.call("setPreviewIdVisible", {{"visible", true}})["callstatus"], "error");
            EXPECT_EQ(page.call("getPreviewIdVisible")["visible"], false);
            EXPECT_EQ(page.call(splitMode, {{"appId", "picture_resourceshop"}, {"mode", 2}}),
                      json(R"({"callstatus": "error", "errormsg": "mode can not be stored."})"));
            EXPECT_EQ(
                page.call("common.bexilresource.getOpenSplitResourceShopMode", shop)["result"], 1);
            EXPECT_FALSE(several.store(changes));
            EXPECT_EQ(several.value("group/a"), 1);
            EXPECT_EQ(several.value("group/b/c"), 2);
            EXPECT_FALSE(several.contains("group/d"));
        }
        // The next write that succeeds saves none of what was refused.
        ASSERT_EQ(setRegedit({{"plugin", "my"}, {"key", "later"}}, "1"), "ok");
        ASSERT_EQ(page.call("setRegeditValue", {{"key", "later"}, {"value", "1"}})["message"],
                  "success");
        ASSERT_EQ(page.call("setPreviewIdVisible", {{"visible", false}})["status"], "ok");
        const QByteArray written = tolmar::readFile(settings + "/common.ini")
                                   + tolmar::readFile(settings + "/plugins.ini")
                                   + tolmar::readFile(previewFile);
        EXPECT_FALSE(written.contains("refused")) << written.toStdString();
        EXPECT_FALSE(written.contains("new")) << written.toStdString();
        EXPECT_TRUE(written.contains("k=old")) << written.toStdString();
        EXPECT_TRUE(written.contains("mode=1")) << written.toStdString();
        EXPECT_TRUE(written.contains("a=1\nb\\c=2\n")) << written.toStdString();
        EXPECT_FALSE(written.contains("d=4")) << written.toStdString();
    }
}

TEST_F(StoreSettings, AnUnfitTemplateFolderIsNotStored)
{
    QFile::link(profilePath("settings"), sandboxPath("link"));
    const std::pair<QString, int> cases[] = {
        {sandboxPath("suite/addons"), 2},
        {sandboxPath("suite/addons/kbexilpage/new"), 2},
        {sandboxPath("link/new"), 2},
        {profilePath("missing/../settings"), 2},
        {"", 3},
        {"relative", 3},
        {"/proc", 2},
        {"/", 2},
        {sandboxPath("user"), 2},
        {sandboxPath("user/.config/autostart"), 2},
        {sandboxPath("user/Documents/.hidden"), 2},
        {profilePath("settings-of-mine"), 2},
        {profilePath("data"), 2},
        {profilePath("templates/../home"), 2},
        {writeFile(profilePath("templates/file"), "") + "/below", 3},
        {sandboxPath("user/Desktop"), 2},
        {sandboxPath("user/node_modules"), 2},
    };
    for (const auto &[path, code] : cases)
        EXPECT_EQ(setFolder(path), code) << path;
    EXPECT_EQ(page.call("setTemplateDownDir"), 0);
    EXPECT_EQ(orx::KCommonSettings().allKeys(), QStringList());

    pagefolders::rememberUserChoice(sandboxPath("user/Desktop"));
    pagefolders::rememberUserChoice(sandboxPath("user/Documents"));
    for (const QString &allowed : {profilePath("templates/mine"), sandboxPath("user/Desktop"),
                                   sandboxPath("user/Documents/Templates")}) {
        EXPECT_EQ(setFolder(allowed), 1) << allowed;
    }
}

TEST_F(StoreSettings, AFolderStoredBeforeTheRulesIsNotUsed)
{
    const QString autostart = sandboxPath("user/.config/autostart");
    ASSERT_TRUE(QDir().mkpath(autostart));
    ASSERT_TRUE(TemplateDownDir::setPath(autostart, ""));
    EXPECT_EQ(page.call("getTemplateDownDir")["path"], profilePath("templates"));
}
