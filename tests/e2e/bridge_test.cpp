#include "common/moduleidentity.h"
#include "storeapi/khalixbexilapi.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"

#include <QDialog>

using namespace test;

namespace {

struct Bridge : testing::Test
{
    RemotePage &open()
    {
        store.start();
        api = openPage(KHalixPage::WidgetType::Store)->findChild<KHalixBexilAPI *>();
        return store.page();
    }

    TestStore store;
    KHalixBexilAPI *api = nullptr;
};

bool isRejected(const QJsonValue &answer)
{
    return answer["thrown"].isString();
}

} // namespace

TEST_F(Bridge, AnswersJsMethodsAndNothingElse)
{
    RemotePage &page = open();
    EXPECT_EQ(page.call("common.qlxoffice.getAppInfo")["appName"], "halix");
    EXPECT_EQ(page.call("upgradeVIP", "not an object"), kNoAnswer);

    const QStringList names{"deleteLater",
                            "deleteLater()",
                            QString("deleteLater()") + QChar::Null,
                            "sigLoadFinish",
                            "onDoClosePage",
                            "GetModuleName",
                            "isPageReady",
                            "common.payment.pay",
                            "common.qlxoffice.deleteLater",
                            "",
                            "common.qlxoffice.isReady"};
    for (const QString &name : names)
        EXPECT_TRUE(isRejected(page.call(name))) << name;
    EXPECT_TRUE(isRejected(
        page.eval("halix.call('isReady', JSON.parse('['.repeat(2000) + ']'.repeat(2000)))")));
    EXPECT_EQ(page.call("isReady"), kNoAnswer);

    // Calls of one turn travel together, yet each is answered on its own.
    EXPECT_EQ(
        page.eval("Promise.allSettled(["
                  "  halix.call('getConfig', {key: 'k', defaultValue: 'A'}),"
                  "  halix.call('isReady', JSON.parse('['.repeat(2000) + ']'.repeat(2000))),"
                  "  halix.call('nothing'),"
                  "  halix.call('getConfig', {key: 'k', defaultValue: 'B'})])"
                  ".then((all) => all.map((one) => one.value ? one.value.value : one.status))"),
        QJsonArray({"a", "rejected", "rejected", "b"}));
}

TEST_F(Bridge, CallsPageFunctionsWithoutEvaluatingAnything)
{
    RemotePage &page = open();
    page.eval("void document.body.append(document.createElement('iframe'))");
    page.eval("void (window.app = { got: [], take(value) { this.got.push(value); } })");

    api->callbackToJS("app.take", "[1]");
    api->callbackToJSRaw("app.take", "[1]");
    api->callbackToJSRaw("app.take", "window.ran = 1");
    for (const char *name :
         {"window.ran = 1;//", "eval", "window.setTimeout", "frames.0.eval", "no.such.name"})
        api->callbackToJS(name, "top.ran = 1");
    KxWebViewJSContext context(QVariantMap{{"callback", "app.take"}});
    context.result()["late"] = true;
    api->publishResult(context);
    page.call("upgradeVIP");

    EXPECT_EQ(page.eval("app.got"), json(R"(["[1]", [1], "window.ran = 1", {"late": true}])"));
    EXPECT_EQ(page.eval("window.ran"), kNoAnswer);
}

TEST_F(Bridge, ServesNeitherAnotherOriginNorAFrame)
{
    TestStore stranger;
    stranger.start(false);
    const QString strangerUrl = stranger.url("/bexil-client-mall/2024/");
    RemotePage &page = open();

    page.eval(
        QString("void (document.body.appendChild(document.createElement('iframe')).src = '%1')")
            .arg(strangerUrl));
    RemotePage &frame = stranger.page(0);
    EXPECT_EQ(frame.eval("atStart"), json(R"({"halix": "undefined"})"));
    // The frame has no transport of its own, and what the bridge's script would send is a call
    // that the top frame gets answered.
    EXPECT_EQ(frame.eval("typeof qt"), "undefined");
    const QString send = R"(qt.webChannelTransport.send(JSON.stringify({type: 9,
        object: 'dispatcher', property: 1, value: JSON.stringify([JSON.stringify(%1)])})))";
    frame.eval(send.arg("['x', 'isReady', {}]"));
    page.eval(send.arg("['y', 'setRegeditValue', {key: 'k', value: 'sent'}]"));
    EXPECT_EQ(page.call("getRegeditValue", QVariantMap{{"key", "k"}})["value"], "sent");

    page.runDetached(QString("location = '%1'").arg(strangerUrl));
    RemotePage &foreign = stranger.page(1);
    foreign.listen("secret");
    api->callbackToJS("secret", "text");
    EXPECT_TRUE(isRejected(foreign.call("isReady")));
    EXPECT_EQ(foreign.eval("[heard.secret, atStart.data]"), json("[[], null]"));
    EXPECT_EQ(api->property("isPageReady"), false);
}

TEST_F(Bridge, AWebDialogGetsAnInterfaceOfItsOwn)
{
    RemotePage &page = open();
    page.eval("document.cookie = 'session=1'");
    EXPECT_EQ(page.call("openWebDialog", QVariantMap{{"url", "file:///etc/passwd"}}), false);
    EXPECT_EQ(
        page.call("openWebDialog", QVariantMap{{"url", store.url("/bexil-client-mall/2024/d")}}),
        true);
    store.page(1).call("isReady");
    EXPECT_EQ(store.page(1).eval("document.cookie"), "session=1");

    auto *dialog = mainWindow()->findChild<QDialog *>();
    EXPECT_EQ(dialog->findChild<KHalixBexilAPI *>()->getLocalStoragePath(),
              profilePath("data/KBexilCommon/localstorage.db"));
    EXPECT_EQ(api->getLocalStoragePath(), profilePath("data/bexilpage/localstorage.db"));
    EXPECT_EQ(api->property("isPageReady"), false);

    dialog->close();
    EXPECT_TRUE(waitFor([] { return KHalixBexilAPI::apiRegistry().count() == 1; }));
}

TEST_F(Bridge, APageWritesLittleToTheJournal)
{
    RemotePage &page = open();
    page.eval("await halix.call('writeLogInfo', {info: 'x'.repeat(9 << 20)})");
    page.eval("await Promise.all(Array.from({length: 100},"
              "    (_, n) => halix.call('writeLogInfo', {info: `line ${n}`})))");

    const QStringList lines = logLines(GetSelfModuleName(), "info");
    ASSERT_EQ(lines.size(), 60);
    EXPECT_EQ(lines.first(), QString(4096, 'x') + "… (cut from 9437184 characters)");
    EXPECT_EQ(lines.last(), "line 58");
    EXPECT_THAT(logLines(GetSelfModuleName(), "warning"),
                testing::ElementsAre(
                    "the page writes too much; the rest of this minute's lines are dropped"));
    EXPECT_LT(QFileInfo(profilePath("journal.jsonl")).size(), 1 << 20);
}
