#include "khalixium/khalixapplication.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/window.h"

#include <QDateTime>
#include <QTimer>

using namespace test;

namespace {

class FontApi : public KBexilCommonJsApi
{
public:
    using KBexilCommonJsApi::KBexilCommonJsApi;
    QString getModuleName() const override { return "bexil_font"; }
};

} // namespace

TEST(PayWindow, OpensOnceForADoubleClickAndReportsIt)
{
    signIn();
    ApiPage page;
    page.serve<KHalixBexilAPI>(false);
    const QVariantMap args{{"url", "https://pay.test/?csource=a%26b"},
                           {"bReport", true},
                           {"reportInfo", QVariantMap{{"resid", 7}, {"other", "x"}}}};

    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    page.call("openBexilUnifyPayDlg", {{"url", ""}, {"bReport", true}});
    EXPECT_EQ(page.call("openBexilUnifyPayDlg", args), kNoAnswer);
    EXPECT_EQ(events("bexil_pay_win_show"), json(R"([{
        "component": "halix", "mod_name": "bexil_bexilpage", "userid": "u1", "side": "web",
        "vip_type": "", "resid": "7", "res_type": "", "respid": "", "reason": "", "win_type": "",
        "csource": "a&b"}])")
                                                .toArray());
    EXPECT_EQ(actions("openUnifyPayWindow").at(0)["module"], "bexil_bexilpage");

    const QVariantMap listening{{"url", "u"}, {"bListenClose", true}, {"jsListenCloseID", "2nd"}};
    ASSERT_TRUE(waitFor([&] {
        page.call("openBexilUnifyPayDlg", listening);
        return actions("openUnifyPayWindow").size() == 2;
    }));
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch() - start, 500);
    page.waitToHear("bexilUnifyPayClosed");
    EXPECT_EQ(page.heard("bexilUnifyPayClosed"),
              json(R"([{"callstatus": "ok", "result": {"jsListenCloseID": "2nd"}}])").toArray());
}

TEST(PayWindow, OfTheCommonInterfaceIsNeverHeldAndNamesTheModuleWithHyphens)
{
    ApiPage page;
    page.serve<FontApi>();
    page.call("openBexilUnifyPayDlg", {{"url", "u"}});
    page.call("openBexilUnifyPayDlg", {{"url", "u"}});

    EXPECT_EQ(actions("openUnifyPayWindow").at(1)["module"], "bexil-font");
    EXPECT_EQ(events("bexil_pay_win_show"), QJsonArray());
}

TEST(PayWindow, IsReportedAndMissedWithoutTheStoreCore)
{
    hideAddOn("kbexilcorelite");
    ApiPage page;
    page.serve<KHalixBexilAPI>(false);
    page.call("openBexilUnifyPayDlg", {{"url", "u"}, {"bReport", true}});

    EXPECT_EQ(events("bexil_pay_win_show").at(0)["userid"], "");
    EXPECT_EQ(logLines("KHalixBexilAPI::openBexilUnifyPayDlg", "warning"),
              QStringList{"bexilcorelite is nullptr"});
    EXPECT_EQ(page.call("openFontLicenseDlg"), kNoAnswer);
}

TEST(FontLicenseDialog, AnswersTheChoiceEvenWhenThePageClosesMeanwhile)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    EXPECT_EQ(page.call("openFontLicenseDlg", {{"resType", "font"}}), json(R"({"code": 0})"));

    KHalixApplication::instance()->setDismissesDialogs(false);
    QTimer::singleShot(0, mainWindow(), [&] {
        page.close();
        clickButton(QApplication::activeModalWidget(), "Accept");
    });
    EXPECT_EQ(page.call("openFontLicenseDlg"), json(R"({"code": 1})"));
}
