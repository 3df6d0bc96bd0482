#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/window.h"

using namespace test;

namespace {

struct StorePage : ApiPage
{
    StorePage() { call("registPushUIEventHandler", {{"handler", "push"}}); }

    KHalixBexilAPI *api = serve<KHalixBexilAPI>(false);
};

} // namespace

TEST(PageMessages, TheLatestOfEachKindIsReplayedByEveryIsReady)
{
    StorePage page;
    page.api->onCommonBexilPageShowDetail("detail", R"({"id": 1})");
    page.api->onBexilWidgetDetail("widget", "7", "here", "qlx");
    page.api->onSearchTemplate("first", "", "");
    page.api->onSearchTemplate("second %2", "sq", "9");
    page.api->onAppObjectClick("", "menu", 3, R"(say "hi")");
    EXPECT_TRUE(page.heard("push").isEmpty());
    EXPECT_EQ(page.api->property("isPageReady"), false);

    EXPECT_EQ(page.call("isReady"), kNoAnswer);
    EXPECT_EQ(page.api->property("isPageReady"), true);
    EXPECT_EQ(page.heard("push"), json(R"([
        {"action": "homepage", "param": {"client_entrance": "menu", "client_entrance_order": "3",
                                         "client_entrance_text": "say \"hi\""}},
        {"action": "search", "param": {"componentName": "searchList", "searchType": "word",
                                       "text": "second %2", "appName": "sq", "from": "",
                                       "previewid": "9", "client_entrance": "widget"}},
        {"action": "widget", "param": {"id": "7", "from": "here", "appName": "qlx",
                                       "client_entrance": "startupsearch"}},
        {"action": "detail", "param": {"id": 1}}])")
                                      .toArray());

    // Not sent, but it takes the held search's place.
    page.api->onSearchTemplate("", "", "");
    page.call("isReady");
    EXPECT_EQ(page.heard("push").size(), 4 + 3);
}

TEST(PageMessages, AParameterThatIsNotOneJsonValueArrivesAsText)
{
    StorePage page;
    page.call("isReady");
    for (const char *param : {"plain", "", R"(1, "action": 2)", "1],[2"}) {
        page.api->onCommonBexilPageShowDetail("a", param);
        EXPECT_EQ(page.heard("push").last()["param"], param);
    }
}

TEST(PageMessages, ATabAnnouncesItsActivationUnlessItIsCurrent)
{
    StorePage first;
    StorePage second;
    second.api->onCommonBexilPageShowDetail("a", R"({"client_entrance": "x"})");
    for (const int index : {1, 0, 0, 1})
        mainWindow()->tabBar()->activateTab(index);

    EXPECT_EQ(first.heard("push"),
              json(R"([{"action": "onBeforeActive", "param": {"client_entrance": "qlxtab"}}])")
                  .toArray());
    EXPECT_EQ(
        second.heard("push"),
        json(R"([{"action": "onBeforeActive", "param": {"client_entrance": "x"}}])").toArray());
}

TEST(Broadcast, ReachesEachLivePageOnce)
{
    StorePage sender;
    StorePage closed;
    StorePage other;
    closed.close();
    other.call("isReady");

    sender.call("boardcastCustomMessage", {{"name", "news"}, {"param", "text"}});
    sender.api->onBoardcastPendantChangedMessage("avatarpendant", "{}");

    EXPECT_EQ(sender.heard("news"), QJsonArray{"text"});
    EXPECT_EQ(other.heard("news"), QJsonArray{"text"});
    EXPECT_EQ(sender.heard("push").size(), 0);
    EXPECT_EQ(other.heard("push").size(), 1);
}
