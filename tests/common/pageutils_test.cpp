#include "common/pageutils.h"
#include "mrvlite/app/kcoreapplication.h"
#include "orx/product.h"
#include "orx/settings.h"
#include "support/profile.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace test;

TEST(StoreAddress, GainsOnlyTheMissingQueryItemsInOrder)
{
    EXPECT_TRUE(orx::KCommonSettings().store("device/hdid", "d1"));
    KCoreApplication::instance()->getDomainMgr()->setStoreUrl(QUrl("https://store.test/"));
    const QString version = orx::info::version();

    EXPECT_EQ(storePageUrl(), "https://store.test/bexil-client-mall/2024/?version=" + version
                                  + "&channel=linux&hdid=d1&product=personal");

    setConfig("features/WebDebugErrorPage", true);
    setConfig("product/subVersionID", 4);
    EXPECT_EQ(addCommonQuery("http://a/?channel=own"),
              "http://a/?channel=own&version=" + version + "&hdid=d1&product=education");
}

TEST(StoreAddress, TheOverrideCountsOnlyWhileDebugging)
{
    setConfig("kbexilpage/url", "http://debug.test/");
    EXPECT_EQ(storePageUrl(), "");
    setConfig("webview/debug", true);
    EXPECT_TRUE(storePageUrl().startsWith("http://debug.test/?version="));
}

TEST(FileFamily, FollowsTheSuffix)
{
    const std::tuple<QString, QString, bool> cases[] = {
        {"DOCX", "qlx", true}, {"txt", "qlx", true}, {"csv", "sq", true},
        {"pptx", "pvx", true}, {"PDF", "pdf", true}, {"7z", "collection", false},
        {"exe", "qlx", false}, {"", "qlx", false},
    };
    for (const auto &[suffix, family, isDocument] : cases) {
        EXPECT_EQ(appTypeForSuffix(suffix), family) << suffix;
        EXPECT_EQ(isSupportedDocument("a.docx/b." + suffix), isDocument) << suffix;
    }
}

TEST(JsonText, ReadsBackAsTheSameObject)
{
    // Qt's own reader would drop the first of these.
    const QJsonObject object{{"a", QString(QChar(0xfeff)) + "x"}, {"b", "\u00e9\t\"\\"}};
    const QString text = jsonObjectToString(object);
    EXPECT_EQ(QJsonDocument::fromJson(text.toUtf8()).object(), object) << text;
}
