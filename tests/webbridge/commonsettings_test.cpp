#include "orx/dirs.h"
#include "orx/settings.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "webbridge/kbexilcommonjsapi.h"

#include <QDir>
#include <QNetworkReply>

using namespace test;
using testing::ElementsAre;

namespace {

struct Exchange
{
    const char *method;
    const char *args;
    /// Null for no answer.
    const char *answer;
};

void expectAnswers(ApiPage &page, std::initializer_list<Exchange> exchanges)
{
    for (const auto &[method, args, answer] : exchanges) {
        EXPECT_EQ(page.call(method, json(args).toObject().toVariantMap()),
                  answer ? json(answer) : kNoAnswer)
            << method << ' ' << args;
    }
}

/// What the methods that need the store core answer without it.
void expectAnswersWithoutTheStoreCore(ApiPage &page)
{
    expectAnswers(
        page, {
                  {"setCommonProperty", R"({"key": "k", "value": 1})", nullptr},
                  {"getCommonProperty", R"({"key": "k"})", nullptr},
                  {"getZdqCombConfig", R"({"moduleGroupId": 5})",
                   R"({"msg": "bexilCoreLite is not valid"})"},
                  {"insertOnlineResource", R"({"resType": "picture", "resInfo": {"id": 1}})",
                   R"({"callstatus": "error", "errormsg": "input json invalid: param is wrong."})"},
                  {"login", "{}", R"({"callstatus": "ok", "result": true})"},
              });
}

class QueueingApi : public KBexilCommonJsApi
{
public:
    explicit QueueingApi(KxWebViewJsApiRunner *container)
        : KBexilCommonJsApi(container)
    {
        m_pendingPushUIEvents = {{"first", R"({"n": 1})"}, {"second", "no object"}};
    }
};

class DropMenu : public QWidget
{
    Q_OBJECT

public:
    Q_INVOKABLE void getDropMenuInfo(QVariantMap &info) const { info.insert("normal", m_normal); }
    Q_INVOKABLE void setDropMenuHeight(bool normal) { m_normal = normal; }

private:
    bool m_normal = false;
};

} // namespace

TEST(PushEvents, QueuedOnesGoFirstAndLaterOnesFollowTheLatestName)
{
    ApiPage page;
    auto *api = page.serve<QueueingApi>();
    api->notifyPushUIEvent("dropped", "{}");
    for (const char *name : {"one", "two", ""})
        page.call("registPushUIEventHandler", {{"handler", name}});
    api->notifyPushUIEvent("third", "{}");

    EXPECT_EQ(page.heard("one"), json(R"([{"action": "first", "params": {"n": 1}},
                                          {"action": "second", "params": {}}])")
                                     .toArray());
    EXPECT_EQ(page.heard("two"), json(R"([{"action": "third", "params": {}}])").toArray());
}

TEST(CommonSettings, KeepWhatThePageWrites)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    expectAnswers(
        page, {
                  {"getConfig", R"({"key": "k", "defaultValue": "On"})",
                   R"({"message": "success", "value": "on"})"},
                  {"getConfig", R"({"defaultValue": "On"})", R"({"message": "error"})"},
                  {"setPluginRegeditValue", R"({"plugin": "My", "key": "Key", "value": "Big"})",
                   R"({"callstatus": "ok"})"},
                  {"getPluginRegeditValue", R"({"plugin": "MY", "key": "Key"})",
                   R"({"callstatus": "ok", "value": "big"})"},
                  {"getPluginRegeditValue", R"({"plugin": "my"})", R"({"callstatus": "error"})"},
                  {"setPluginRegeditValue", R"({"key": "Key"})", R"({"callstatus": "error"})"},
                  {"setCommonProperty", R"({"key": "é", "value": {"a": [1]}})", nullptr},
                  {"getCommonProperty", R"({"key": "é"})", R"({"a": [1]})"},
                  {"getCommonProperty", R"({"key": "unset"})", "null"},
                  {"getCommonProperty", "{}", nullptr},
                  {"setPreviewIdVisible", R"({"visible": true})", R"({"status": "ok"})"},
                  {"getPreviewIdVisible", "{}", R"({"visible": true})"},
                  {"setPreviewIdVisible", "{}", R"({"status": "ok"})"},
                  {"getPreviewIdVisible", "{}", R"({"visible": false})"},
              });
    EXPECT_EQ(orx::KPluginsSettings().value("my/Key"), "big");
}

TEST(CommonSettings, APreviewSwitchThatCannotBeWrittenIsAnError)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    // A folder where the module's file belongs.
    ASSERT_TRUE(QDir().mkpath(orx::dirs::officeData() + "/bexil/common.ini"));
    EXPECT_EQ(page.call("setPreviewIdVisible", {{"visible", true}}),
              json(R"({"callstatus": "error"})"));
    EXPECT_EQ(page.call("getPreviewIdVisible"), json(R"({"visible": false})"));
}

TEST(CommonSettings, ABatchOfTheLocalStorageNeedsAKey)
{
    ApiPage page;
    mrvlite::KxLocalStorage storage(page.serve<KBexilCommonJsApi>()->getLocalStoragePath());
    using Write = mrvlite::KxLocalStorage::Write;
    for (const char *key : {"a1", "a2", "b1"})
        ASSERT_EQ(storage.webStorageSet(key, QString("of ") + key), Write::Stored);
    const auto batch = [&page](const char *key) {
        return json(page.call("localStorageBatchGet", {{"key", key}}).toString()).toArray();
    };
    EXPECT_EQ(batch("").size(), 0);
    EXPECT_EQ(batch("a").at(1)["value"], "of a2");

    page.call("localStorageBatchDelete", {{"key", ""}});
    page.call("localStorageBatchDelete", {{"key", "a"}});
    EXPECT_EQ(batch("a").size(), 0);
    EXPECT_EQ(batch("b").size(), 1);
}

TEST(CombinedConfig, AWatchedGroupIsPushedOnceForEachChange)
{
    setStoreCoreConfig(R"({"5": {"a": 1}, "6": {"a": 1}})");
    ApiPage page;
    auto *api = page.serve<KBexilCommonJsApi>();
    expectAnswers(
        page,
        {
            {"registPushUIEventHandler", R"({"handler": "push"})", nullptr},
            {"getZdqCombConfig", "{}", nullptr},
            {"getZdqCombConfig", R"({"moduleGroupId": "x"})",
             R"({"msg": "moduleGroupId is not valid"})"},
            {"getZdqCombConfig", R"({"moduleGroupId": 5, "addWatch": true})", R"({"a": 1})"},
            {"getZdqCombConfig", R"({"moduleGroupId": "5", "addWatch": true})", R"({"a": 1})"},
            {"getZdqCombConfig", R"({"moduleGroupId": 6})", R"({"a": 1})"},
            {"getZdqCombConfig", R"({"moduleGroupId": 7, "addWatch": true})", "{}"},
        });
    api->onZdqCombConfigNotify(1, 6);
    api->onZdqCombConfigNotify(1, 7);
    setStoreCoreConfig(R"({"5": {"a": 2}, "6": {"a": 2}})");
    EXPECT_EQ(page.waitToHear("push"), json(R"({"action": "onZdqCombConfigNotify",
                                                "param": {"params": {"a": 2}, "moduleId": 5}})"));
    EXPECT_EQ(page.heard("push").size(), 1);
}

TEST(CommonJsApi, AnswersWhatItCanWithoutTheCompanions)
{
    hideAddOn("kbexilcorelite");
    hideAddOn("kbexilbase");
    signIn();
    ApiPage page;
    auto *api = page.serve<KBexilCommonJsApi>();
    api->onVipInfoChange({{"level", 1}});
    expectAnswersWithoutTheStoreCore(page);
    expectAnswers(page, {
                            {"getUserAccountInfoState", R"({"callback": "state"})", nullptr},
                            {"getUserProfessionNew", "{}", R"({"profession": "_"})"},
                            {"logout", "{}", R"({"callstatus": "ok", "result": false})"},
                        });
    EXPECT_TRUE(page.heard("onVipInfoChange").isEmpty());
    EXPECT_THAT(logLines("KBexilCommonJsApi", "warning"),
                ElementsAre("bexilCoreLite is not valid"));
}

TEST(CommonJsApi, WithoutTheStoreCoreTheBaseServicesStillServeThePage)
{
    hideAddOn("kbexilcorelite");
    signIn();
    ApiPage page;
    auto *api = page.serve<KBexilCommonJsApi>();
    api->onVipInfoChange({{"level", 1}});
    expectAnswersWithoutTheStoreCore(page);
    EXPECT_EQ(page.ask("getUserAccountInfoState")["callstatus"], "ok");
    // Opened, and refused by the page's own network manager: no store answers there.
    const QJsonValue session = page.call("ssePost", {{"url", "http://127.0.0.1:1/"}});
    EXPECT_EQ(page.ask("sseRead", session.toObject().toVariantMap())["network_error_code"],
              QNetworkReply::ContentAccessDenied);

    EXPECT_TRUE(page.heard("onVipInfoChange").isEmpty());
    EXPECT_TRUE(actions("registerModule").isEmpty());
    EXPECT_TRUE(actions("afterLogin").isEmpty());
}

TEST(CommonJsApi, WithoutTheBaseServicesTheStoreCoreStillServesThePage)
{
    hideAddOn("kbexilbase");
    setStoreCoreConfig(R"({"5": {"a": 1}})");
    signIn();
    ApiPage page;
    auto *api = page.serve<KBexilCommonJsApi>();
    api->onVipInfoChange({{"level", 1}});
    expectAnswers(page, {
                            {"setCommonProperty", R"({"key": "k", "value": 1})", nullptr},
                            {"getCommonProperty", R"({"key": "k"})", "1"},
                            {"getZdqCombConfig", R"({"moduleGroupId": 5})", R"({"a": 1})"},
                            {"getUserAccountInfoState", R"({"callback": "state"})", nullptr},
                            {"getUserProfessionNew", "{}", R"({"profession": "_"})"},
                            {"ssePost", R"({"url": "http://127.0.0.1:1/"})", "{}"},
                            {"sseRead", R"({"session_id": "x", "callback": "event"})", nullptr},
                            {"sseClose", R"({"session_id": "x"})", nullptr},
                            {"login", "{}", R"({"callstatus": "ok", "result": true})"},
                        });
    EXPECT_TRUE(page.heard("state").isEmpty());
    EXPECT_EQ(page.heard("onVipInfoChange").size(), 1);
    EXPECT_EQ(actions("registerModule").size(), 1);
    EXPECT_EQ(actions("afterLogin").size(), 1);
}

TEST(HostLook, CallsReachTheHostsHandlersAndWidget)
{
    auto menu = std::make_unique<DropMenu>();
    ApiPage page;
    page.serve<KBexilCommonJsApi>(menu.get());
    EXPECT_EQ(page.call("getSkinHintConfig")["result"]["icon"], "#3f6fd8");
    EXPECT_GT(page.call("getScreenResolution")["width"].toInt(), 0);
    EXPECT_GT(page.call("getDesktopPath")["free"].toDouble(), 0);
    expectAnswers(
        page,
        {
            {"getCurrentSkinName", "{}", R"({"result": "light"})"},
            {"showHoverPreview", R"({"text": "a"})", R"({"callstatus": "ok", "result": true})"},
            {"getHoverPreviewStatus", "{}", R"({"callstatus": "ok", "result": true})"},
            {"hideHoverPreview", "{}", R"({"callstatus": "ok", "result": false})"},
            {"setDropMenuHeight", "{}",
             R"({"callstatus": "error", "errormsg": "contextArgs is empty"})"},
            {"setDropMenuHeight", R"({"other": 1})", nullptr},
            {"getDropMenuInfo", "{}", R"({"normal": true})"},
        });
    menu.reset();
    EXPECT_EQ(page.call("getDropMenuInfo"), json("{}"));
}

#include "commonsettings_test.moc"
