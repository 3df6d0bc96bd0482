#include "common/pageutils.h"
#include "library/khalixlibrarypage.h"
#include "library/libraryparams.h"
#include "mrvlite/app/kappcontext.h"
#include "support/profile.h"

using namespace test;

namespace {

constexpr char kLibrary[] = "https://store.test/lib/";

LibraryPageParams parsed(const QStringList &texts)
{
    LibraryPageParams params;
    for (const QString &text : texts)
        parsePageParams(params, text, kLibrary);
    return params;
}

QString hexItem(const QString &key, const QString &value)
{
    return key + '=' + hexFromText(value);
}

QJsonValue asJson(const QVariantMap &map)
{
    return QJsonObject::fromVariantMap(map);
}

} // namespace

TEST(LibraryParams, AFullUrlStaysOnTheLibrarysHostAndOnTheWeb)
{
    const std::pair<QString, QString> cases[] = {
        {"http://evil.test:81/a?b=c#d", "http://store.test:81/a?b=c#d"},
        {"HTTPS://store.test@evil.test/", "https://store.test@store.test/"},
        {"javascript://store.test/%0Aalert(1)", kLibrary},
        {"file:///etc/passwd", kLibrary},
        {"/relative", kLibrary},
        {"http:no-slash", kLibrary},
        {"", kLibrary},
    };
    for (const auto &[url, address] : cases)
        EXPECT_EQ(parsed({hexItem("fullUrl", url)}).address, address) << url;
    EXPECT_EQ(parsed({"fullUrl=zz"}).address, kLibrary);
}

TEST(LibraryParams, OnlyAnActionKeepsTheRemainingItems)
{
    EXPECT_TRUE(parsed({"x=1"}).actionParams.isEmpty());

    const LibraryPageParams params =
        parsed({"x=0&z=3&action=old", "appName=a&x=1&action=go&info=7b7d&endReport=&fullUrl=00"});
    EXPECT_EQ(params.action, "go");
    EXPECT_EQ(params.appName, "a");
    EXPECT_EQ(asJson(params.actionParams), json(R"({"x": "1", "z": "3", "fullUrl": "00"})"));

    const QString nested = hexItem("pageFrom", hexItem("pageFrom", "action=inner"));
    EXPECT_EQ(parsed({"appName=outer&" + nested}).action, "inner");
    EXPECT_EQ(parsed({"appName=outer&" + nested}).appName, "");
}

TEST(LibraryParams, BadJsonEmptiesTheInformationButKeepsTheReport)
{
    const QString preview = previewPageCommand("http://x/p", {{"note", "a&b=ü"}});
    const QJsonValue report = json(R"({"event": "bexil_bexilstore_stay", "data": {
        "entry1": "txsrch", "page_name": "library_read", "material_name": null, "material_id": null}})");
    EXPECT_EQ(asJson(parsed({preview, "info=zz"}).info), json(R"({"note": "a&b=ü", "mb": null})"));

    // Qt would lose the memory of an object whose key comes again.
    const char *bad[] = {"{", "[1]", R"({"event": "e", "data": {}})", R"({"data": {"a": 1}})",
                         R"({"event": "e", "data": {"a": 1}, "data": {"b": 2}})"};
    for (const char *text : bad)
        EXPECT_EQ(asJson(parsed({preview, hexItem("endReport", text)}).endReport), report) << text;
    for (const char *text : {"{", R"({"mb": {"id": 1}, "mb": [2]})", R"({"a": {"b": 1, "b": 2}})"})
        EXPECT_TRUE(parsed({preview, hexItem("info", text)}).info.isEmpty()) << text;
}

TEST(LibraryParams, AnAppStartGivesTheAddressAndItsTexts)
{
    setApps(R"({"reader": {"webappUrl": "https://r.test/?a=1"}})");
    LibraryPageParams params;
    KAppContext context;
    context.appId = "reader";
    context.source = "public_navgation";
    EXPECT_EQ(parseAppCenterParams(params, context), QStringList());
    EXPECT_EQ(params.address, "https://r.test/?a=1&collect_source=public_navgation");
    EXPECT_EQ(params.appName, "reader");

    context.appId = "bexillibrary";
    context.params = {{"notifyParams", "client_entrance=x&a=1"}, {"params", "b=2"}};
    EXPECT_EQ(parseAppCenterParams(params, context),
              QStringList({"a=1&client_entrance=startuppz", "b=2"}));
    EXPECT_EQ(params.address, "");
}

TEST(LibraryAddress, TheOverrideCountsWhileDebuggingAndStaysForTheProcess)
{
    setConfig("khalixbexillibrary/url", "http://debug.test/lib/");
    setConfig("webview/debug", true);
    EXPECT_EQ(KHalixLibraryPage::libraryPageUrl(), "http://debug.test/lib/");
    setConfig("khalixbexillibrary/url", "http://other.test/");
    setConfig("webview/debug", false);
    EXPECT_EQ(KHalixLibraryPage::libraryPageUrl(), "http://debug.test/lib/");
}
