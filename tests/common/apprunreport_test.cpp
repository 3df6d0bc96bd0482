#include "common/apprunreport.h"
#include "orx/settings.h"
#include "support/profile.h"

using namespace test;

TEST(AppRunReport, IsSwitchedOnByTheSettingOrTheDeviceAtTheFirstReport)
{
    EXPECT_TRUE(orx::KCommonSettings().store("device/uuid", "1234"));
    EXPECT_TRUE(isAppRunReportEnabled());
    EXPECT_TRUE(orx::KCommonSettings().store("device/uuid", "4321"));
    reportAppRunOnce("app", "step", "success", {});

    EXPECT_TRUE(orx::KPluginsSettings().store("kappmgr/isNeedReport", true));
    EXPECT_TRUE(isAppRunReportEnabled());
    reportAppRunOnce("app", "step", "success", {});
    EXPECT_EQ(events("vas_apprun_monitor"), QJsonArray());
}

TEST(AppRunReport, NeedsAnAppAndJudgesTheResultByItsFirstWord)
{
    EXPECT_TRUE(orx::KPluginsSettings().store("kappmgr/isNeedReport", true));
    QVariantMap state;
    reportAppRun(state, {}, "step", "success", {});
    EXPECT_TRUE(state.isEmpty());

    state.insert("app_id", "app");
    for (const QString &result :
         {QString("FAILED"), QString("failure"), appRunResultText(50), appRunResultText(1002)}) {
        reportAppRun(state, {}, "step", result, {});
    }
    QStringList verdicts;
    const QJsonArray reports = events("vas_apprun_monitor");
    for (const QJsonValue &report : reports)
        verdicts.append(report["appid"].toString() + report["issuccess"].toString());
    EXPECT_EQ(verdicts, QStringList({"app0", "app1", "app0", "app1"}));
}
