#include "common/kbexilutils.h"
#include "mrvlite/app/kcoreapplication.h"
#include "orx/settings.h"
#include "support/profile.h"

using namespace test;

TEST(ReportEvent, FillsTheComponentAndRelaysOnlyMarkedEvents)
{
    const QString marker = "ababab_kbexil_kbx_all_event_efefef";
    KBexilUtils::reportEvent("plain", {{"component", ""}, {marker, "01"}});
    KBexilUtils::reportEvent("marked",
                             {{"component", "own"}, {marker, "1"}, {"sub_event_id", "x"}});

    EXPECT_EQ(events("plain").at(0)["component"], "halix");
    EXPECT_EQ(events("marked").at(0)["sub_event_id"], "x");
    const QJsonObject relayed{{"component", "own"}, {marker, "1"}, {"sub_event_id", "marked"}};
    EXPECT_EQ(events("bexil_commonality_data_bexilsvr"), QJsonArray{relayed});
}

TEST(PartnerHost, IsTheStoresExactOriginOrHttpsOnAListedHostOrBelowAPartnerDomain)
{
    setDeployment(R"({"partnerHosts": ["exact.test"], "partnerDomains": ["design.test", ""]})");
    KCoreApplication::instance()->getDomainMgr()->setStoreUrl(QUrl("http://store.test:81"));
    const std::pair<const char *, bool> cases[] = {
        {"https://exact.test/x", true},
        {"https://www.exact.test", false},
        {"https://a.b.design.test", true},
        {"https://design.test", false},
        {"https://mydesign.test", false},
        {"https://a.design.test.evil.", false},
        {"http://exact.test/x", false},
        {"http://store.test:81/x", true},
        {"http://store.test", false},
        {"https://store.test:81", false},
        {"https://store.test", false},
        {"https://exact.test@evil.test", false},
        {"file:///etc", false},
    };
    for (const auto &[url, isPartner] : cases)
        EXPECT_EQ(KBexilUtils::isPartnerHost(url), isPartner) << url;
}

TEST(FileMd5, SmallFilesEndAtFiveMebibytes)
{
    QString md5 = "untouched";
    EXPECT_FALSE(KBexilUtils::getSmallFileMd5(
        writeFile(sandboxPath("big"), QByteArray((5 << 20) + 1, '\0')), md5));
    EXPECT_EQ(md5, "untouched");
    EXPECT_TRUE(KBexilUtils::getSmallFileMd5(
        writeFile(sandboxPath("fits"), QByteArray(5 << 20, '\0')), md5));
    EXPECT_EQ(md5, "5f363e0e58a95f06cbe9bbc662c5dfb6");
    EXPECT_TRUE(KBexilUtils::getSmallFileMd5("/dev/zero", md5));
    EXPECT_EQ(md5, "");
}

TEST(VolumeFreeBytes, AreThoseOfAPathThatExists)
{
    const std::optional<quint64> free = KBexilUtils::getVolumeFreeBytes(sandboxPath(""));
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0U);
    EXPECT_TRUE(KBexilUtils::getVolumeFreeBytes(writeFile(sandboxPath("file"), "")));
    for (const QString &missing : {sandboxPath("missing"), QString()})
        EXPECT_EQ(KBexilUtils::getVolumeFreeBytes(missing), std::nullopt) << missing;
}

TEST(ABBucket, HoldsTheLowerHalfOfTheDigests)
{
    // The digests of "a" and "b" end in 61 and 8f.
    EXPECT_TRUE(orx::KCommonSettings().store("device/hdid", "a"));
    EXPECT_TRUE(KBexilUtils::isHitABBucket(false));
    EXPECT_TRUE(orx::KCommonSettings().store("device/hdid", "b"));
    EXPECT_FALSE(KBexilUtils::isHitABBucket(false));
}

TEST(PluginFlag, ComesFromTheIniFileBesideTheLibrary)
{
    setPlugins(R"({"listed": {"path": "listed"}})");
    writeFile(profilePath("listed/cfg.ini"), "on=1\noff=true\n");
    writeFile(sandboxPath("suite/addons/shipped/cfg.ini"), "on=1\n");

    EXPECT_TRUE(KBexilUtils::isPluginCfgFlagSet("listed", "on", "./cfg.ini"));
    EXPECT_FALSE(KBexilUtils::isPluginCfgFlagSet("listed", "off", "./cfg.ini"));
    EXPECT_FALSE(KBexilUtils::isPluginCfgFlagSet("shipped", "on", "./cfg.ini"));
    writeFile(sandboxPath("suite/addons/shipped/shipped.so"), "");
    EXPECT_TRUE(KBexilUtils::isPluginCfgFlagSet("shipped", "on", "./cfg.ini"));
}

TEST(RunApp, WithoutARunnerReportsTheFailureAsAStepOfTheRun)
{
    EXPECT_TRUE(orx::KPluginsSettings().store("kappmgr/isNeedReport", true));
    KAppMgr::getInstance()->setAppRunner(nullptr);
    const auto context = QSharedPointer<KAppContext>::create();

    EXPECT_FALSE(KBexilUtils::runApp("app", {}));
    EXPECT_FALSE(KBexilUtils::runApp("app", context));
    EXPECT_FALSE(KBexilUtils::runApp("app", context));

    const QJsonArray reports = events("vas_apprun_monitor");
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0]["result"], "failed, app manager is null");
    EXPECT_EQ(reports[0]["issuccess"], "0");
    EXPECT_EQ(reports[0]["timeconsumption"], "0");
    EXPECT_EQ(reports[1]["sessionid"], reports[0]["sessionid"]);
    EXPECT_EQ(reports[1]["lastoperation"], "KBexilUtils::runApp");
}
