#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/profile.h"

using namespace test;

namespace {

QStringList capabilities()
{
    ApiPage page;
    page.serve<KHalixBexilAPI>(false);
    return page.call("querySupportInterface").toVariant().toStringList();
}

} // namespace

TEST(Capabilities, AreFixedByTheFirstQuery)
{
    setApps(R"({"bexillibrary": {"pageType": "pageBexil", "pluginName": "library"}})");
    const QStringList bare = capabilities();
    EXPECT_EQ(bare.size(), 30);
    EXPECT_EQ(bare.first(), "saveIconToSvg");
    EXPECT_EQ(bare.at(22), "libraryapppage");

    setPlugins(R"({"khalixbanber": {}})");
    EXPECT_EQ(capabilities(), bare);
}

TEST(Capabilities, NameWhatIsInstalled)
{
    setPlugins(R"({"khalixresume": {}})");
    writeFile(sandboxPath("suite/addons/khalixchuangkit/khalixchuangkit.so"), "");
    writeFile(sandboxPath("suite/addons/library/bexillibrary.json"), "");
    setApps(R"({"26A31B5AD14C88931F106C99D14F4A7C": {},
                "bexillibrary": {"pageType": "pageBexil", "pluginName": "library"}})");

    const QStringList names = capabilities();
    EXPECT_EQ(names.mid(3, 7).join(' '),
              "chuangkit chuangkitExist resume paper paglo liteeditor ZhengJianZhao");
    EXPECT_TRUE(names.contains("libraryapp"));
}

TEST(Capabilities, TheirTestsServeTheHostByNameButNotThePage)
{
    setPlugins(R"({"khalixbanber": {}})");
    setApps(R"({"a": {}})");
    ApiPage page;
    auto *api = page.serve<KHalixBexilAPI>(false);
    const struct
    {
        const char *name;
        const char *known;
        const char *unknown;
    } tests[] = {{"canAddSupportInterface", "khalixbanber", "khalixresume"},
                 {"checkAppIsValid", "a", "b"}};
    for (const auto &[name, known, unknown] : tests) {
        SCOPED_TRACE(name);
        for (const auto &[argument, expected] :
             {std::pair(known, true), std::pair(unknown, false)}) {
            bool answer = !expected;
            ASSERT_TRUE(QMetaObject::invokeMethod(api, name, Q_RETURN_ARG(bool, answer),
                                                  Q_ARG(QString, argument)));
            EXPECT_EQ(answer, expected) << argument;
        }
        KxWebViewJSContext context(QVariantMap{{"pluginName", known}, {"appId", known}});
        EXPECT_FALSE(api->handleMethod(name, context));
    }
}
