#include "orx/settings.h"
#include "storeapi/khalixbexilapi.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"

#include <QDialog>

using namespace test;

namespace {

struct PageBounds : testing::Test
{
    RemotePage &open()
    {
        store.start();
        openPage(KHalixPage::WidgetType::Store);
        return store.page();
    }

    TestStore store;
};

/// The JSON of each answer that `count` calls of `call(i)`, a JS expression, get in turn.
QString inTurn(int count, const QString &call)
{
    return QString(
               "(async () => { const all = []; for (let i = 0; i < %1; ++i) all.push(await %2); "
               "return all; })()")
        .arg(count)
        .arg(call);
}

int dialogCount()
{
    return mainWindow()->findChildren<QDialog *>().size();
}

} // namespace

TEST_F(PageBounds, SettingsTakeSmallValuesAndAFewKeys)
{
    RemotePage &page = open();
    const auto setRegedit = [&page](const QString &key, int length) {
        return page.eval(QString("halix.call('setRegeditValue', {key: '%1', value: 'x'.repeat(%2)})"
                                 ".then((answer) => answer.message)")
                             .arg(key)
                             .arg(length));
    };
    const auto setPlugin = [&page](const QString &key, int length) {
        return page.eval(QString("halix.call('setPluginRegeditValue', "
                                 "{plugin: 'mine', key: '%1', value: 'x'.repeat(%2)})"
                                 ".then((answer) => answer.callstatus)")
                             .arg(key)
                             .arg(length));
    };
    EXPECT_EQ(setRegedit("fits", 4096), "success");
    EXPECT_EQ(setRegedit("large", 50 * 1024), "error");
    EXPECT_EQ(setRegedit(QString(5000, 'k'), 1), "error");
    EXPECT_EQ(setPlugin("large", 4097), "error");
    EXPECT_FALSE(orx::KPluginsSettings().contains("kbexilpage/large"));
    EXPECT_FALSE(orx::KPluginsSettings().contains("mine/large"));

    const int keysBefore = orx::KPluginsSettings().allKeys().size();
    const QJsonArray answers =
        page.eval(inTurn(200, "halix.call('setPluginRegeditValue', {plugin: 'many', key: 'k' + i, "
                              "value: 'v'}).then((answer) => answer.callstatus)"))
            .toArray();
    const int stored = 128 - keysBefore;
    ASSERT_GT(stored, 0);
    EXPECT_EQ(answers.toVariantList().count("ok"), stored);
    EXPECT_EQ(answers.at(stored - 1), "ok");
    EXPECT_EQ(answers.at(stored), "error");
    EXPECT_EQ(orx::KPluginsSettings().allKeys().size(), 128);
    // A full file takes no new key, but a key that is there may still change.
    EXPECT_EQ(setPlugin("large", 1), "error");
    EXPECT_EQ(setRegedit("fits", 1), "success");
    EXPECT_EQ(orx::KPluginsSettings().value("kbexilpage/fits"), "x");
}

TEST_F(PageBounds, LocalStorageHasAQuota)
{
    RemotePage &page = open();
    const auto add = [&page](const char *key, int mebi) {
        const QJsonValue answer =
            page.eval(QString("halix.call('localstorageAdd', {key: '%1', value: 'x'.repeat(%2)})")
                          .arg(key)
                          .arg(mebi * 1024 * 1024));
        return answer["errormsg"].isUndefined() ? answer["callstatus"] : answer["errormsg"];
    };
    EXPECT_EQ(add("a", 2), "ok");
    EXPECT_EQ(add("b", 1), "the local storage is full");
    EXPECT_TRUE(page.call("localstorageGet", QVariantMap{{"key", "b"}})["result"].isNull());
    // The old value of a key makes room for its new one.
    EXPECT_EQ(add("a", 1), "ok");
    EXPECT_EQ(add("b", 1), "ok");
    EXPECT_EQ(page.eval("halix.call('localstorageGet', {key: 'b'}).then((a) => a.result.length)"),
              1024 * 1024);
}

TEST_F(PageBounds, APageOpensAFewTabsAndDialogsAMinute)
{
    RemotePage &page = open();
    const QJsonArray answers =
        page.eval(inTurn(6, "halix.call('navigateOnNewWidget', {url: `https://a${i}.test/`})"))
            .toArray();
    EXPECT_EQ(answers, QJsonArray({QJsonValue::Null, QJsonValue::Null, QJsonValue::Null,
                                   QJsonValue::Null, QJsonValue::Null, QJsonValue::Null}));
    // A window that is not allowed closes before it loads anything.
    page.eval(inTurn(6, "void window.open(`https://b${i}.test/`)"));
    EXPECT_TRUE(waitFor([] { return tabTitles().size() >= 11; }));

    EXPECT_EQ(page.call("navigateOnNewWidget", QVariantMap{{"url", "https://c.test/"}}), false);
    const QString dialogUrl = store.url("/bexil-client-mall/2024/d");
    EXPECT_EQ(page.call("openWebDialog", QVariantMap{{"url", dialogUrl}}), false);
    EXPECT_EQ(dialogCount(), 0);
    EXPECT_EQ(tabTitles().size(), 11);
}

TEST_F(PageBounds, ADialogOpensOnItsOpenersAllowance)
{
    RemotePage &page = open();
    const QString dialogUrl = store.url("/bexil-client-mall/2024/d");
    EXPECT_EQ(page.call("openWebDialog", QVariantMap{{"url", dialogUrl}}), true);
    const QJsonValue answers = store.page(1).eval(
        inTurn(12, "halix.call('navigateOnNewWidget', {url: `https://a${i}.test/`})"));
    EXPECT_EQ(answers.toArray().toVariantList().count(false), 3);
    EXPECT_EQ(page.call("openWebDialog", QVariantMap{{"url", dialogUrl}}), false);
    EXPECT_EQ(dialogCount(), 1);
}
