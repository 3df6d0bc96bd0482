#include "common/moduleidentity.h"
#include "mrvlite/app/kaccount.h"
#include "mrvlite/app/kcoreapplication.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"
#include "webbridge/kbexilcommonjsapi.h"

#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <httplib.h>

using namespace test;
using testing::Contains;

namespace {

struct Account : testing::Test
{
    void SetUp() override
    {
        store.server().http().Get(
            "/proxy/client/user/v1/all_info_v6",
            [this](const httplib::Request &request, httplib::Response &response) {
                ++queries;
                response.set_content(R"({"data": {"vip": {"level": 1}, "length": )"
                                         + std::to_string(request.get_header_value("Cookie").size())
                                         + "}}",
                                     "application/json");
            });
        store.start();
    }

    std::atomic<int> queries = 0;
    TestStore store;
};

/// Runs the steps once the sign-in dialog is up.
void whenAskedToSignIn(const std::function<void(QDialog *)> &steps)
{
    KCoreApplication::instance()->setDismissesDialogs(false);
    QTimer::singleShot(0, [steps] { steps(mainWindow()->findChild<QDialog *>()); });
}

} // namespace

TEST_F(Account, TheStoreIsAskedOnceUnlessForcedAndAFailureIsStillOk)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    const QJsonValue signedOut = json(R"({"callstatus": "ok", "result": {"state": "loggedOut"}})");
    EXPECT_EQ(page.ask("getUserAccountInfoState"), signedOut);
    EXPECT_EQ(page.ask("getUserAccountInfoState"), signedOut);
    EXPECT_EQ(queries, 1);

    store.server().stop();
    EXPECT_EQ(page.ask("getUserAccountInfoState", {{"forceUpdate", true}}),
              json(R"({"callstatus": "ok", "result": {"state": "failed"}})"));
    EXPECT_THAT(logLines(GetSelfModuleName()),
                Contains("KBexilCommonJsApi::getUserAccountInfoState:result error queryResult: "
                         R"(failed respInfo: {"httpStatus":0,"networkError":1})"));
}

TEST_F(Account, AResultForAClosedPageIsDropped)
{
    ApiPage closed;
    closed.serve<KBexilCommonJsApi>();
    closed.call("getUserAccountInfoState", {{"callback", "late"}});
    closed.close();

    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    page.ask("getUserAccountInfoState");
    EXPECT_EQ(logLines(GetSelfModuleName()).size(), 1);
}

TEST_F(Account, ARealPageHearsTheUsersInformationAndReportsEachAddressOnce)
{
    signIn("u1", "a=1");
    openPage(KHalixPage::WidgetType::Store);
    RemotePage &page = store.page();
    page.listen("onAllInfoUpdate");
    page.listen("onVipInfoChange");
    page.completeBridge();

    EXPECT_EQ(page.ask("getUserAccountInfoState")["result"]["state"], "loggedIn");
    EXPECT_EQ(page.waitToHear("onAllInfoUpdate")["result"]["length"], 3);
    EXPECT_EQ(page.waitToHear("onVipInfoChange"), "");
    page.call("logout");
    EXPECT_EQ(page.waitToHear("onAllInfoUpdate", 1)["result"]["length"], 0);
    EXPECT_EQ(page.ask("getUserAccountInfoState")["result"]["state"], "loggedOut");

    const QJsonArray reports = events("bexil_legacy_web_api");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0]["url"], page.eval("location.href"));
    page.eval("location.hash = 'other'");
    EXPECT_TRUE(waitFor([&page] {
        page.call("getUserAccountInfoState");
        return events("bexil_legacy_web_api").size() == 2;
    }));
}

TEST(Login, SignsInThroughTheHostsDialogAndOutAgain)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    EXPECT_EQ(page.call("login")["result"], false);

    whenAskedToSignIn([&page](QDialog *dialog) {
        EXPECT_EQ(page.call("login")["result"], false) << "a second call does not wait";
        dialog->findChild<QLineEdit *>()->setText("A; b");
        clickButton(dialog, "Sign in");
    });
    EXPECT_EQ(page.call("login")["result"], true);
    EXPECT_EQ(KAccount::instance()->cookies(), "uid=A%3B%20b");
    const QString file = profilePath("settings/account.json");
    EXPECT_FALSE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(actions("afterLogin").last()["confirmId"], actions("login").last()["confirmId"]);

    EXPECT_EQ(page.call("logout", {{"from", "menu"}})["result"], false);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(actions("afterLogout").last()["from"], "menu");
}

TEST(Login, TheDialogGoesWithItsPage)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    whenAskedToSignIn([&page](QDialog *) { page.close(); });
    EXPECT_EQ(page.call("login")["result"], false);
    EXPECT_TRUE(actions("afterLogin").isEmpty());
}

TEST(Membership, OnlyARealChangeOfASettledUserReachesThePage)
{
    ApiPage page;
    auto *api = page.serve<KBexilCommonJsApi>();
    const auto callsAfter = [&](const QVariantMap &info) {
        api->onVipInfoChange(info);
        return page.heard("onVipInfoChange").size();
    };
    EXPECT_EQ(callsAfter({{"level", 1}}), 0);

    const qint64 signedInAt = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(KAccount::instance()->login("u1", "a=1"));
    ASSERT_TRUE(waitFor([&] { return callsAfter({{"level", 1}}) == 1; }));
    EXPECT_GT(QDateTime::currentMSecsSinceEpoch() - signedInAt, 1000);

    EXPECT_EQ(callsAfter({{"level", 1}, {"byPush", true}}), 1);
    EXPECT_EQ(callsAfter({{"level", 2}}), 2);
}

TEST(Privileges, ARequestNeedsAChannel)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    const char *method = "getInsufficientSennotConfig";
    EXPECT_EQ(page.call(method)["errormsg"], "contextArgs is empty");
    EXPECT_EQ(page.call(method, {{"from", "x"}})["errormsg"], "channelCode is empty");
    EXPECT_EQ(page.call(method, {{"channelCode", "c"}, {"timeOut", 5}}), kNoAnswer);
    EXPECT_EQ(actions(method), json(R"([{"channelCode": "c", "from": "", "extraData": {},
                                         "noCache": false, "timeOut": 5}])")
                                   .toArray());
}
