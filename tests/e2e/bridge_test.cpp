#include "common/moduleidentity.h"
#include "mrvlite/web/bridgedispatcher.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"

#include <QDialog>

using namespace test;
using testing::AnyOf;
using testing::Each;
using testing::Eq;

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

/// Answers `answer` with a text of the length that the call asks for.
class LongAnswers : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    using KxWebViewAsynJSObject::KxWebViewAsynJSObject;

public slots:
    void answer(KxWebViewJSContext &context)
    {
        setResult(context, QString(context.getValue("length").toInt(), 'x'));
    }
};

/// What each of the page's calls settled with: the value that it resolved with, or the message of
/// its rejection.
constexpr char kOutcomes[] =
    ".then((all) => all.map((one) => one.status === 'fulfilled' ? one.value : one.reason.message))";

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
    page.eval("await halix.call('writeLogInfo', {info: 'x'.repeat(3 << 20)})");
    page.eval("await Promise.all(Array.from({length: 100},"
              "    (_, n) => halix.call('writeLogInfo', {info: `line ${n}`})))");

    const QStringList lines = logLines(GetSelfModuleName(), "info");
    ASSERT_EQ(lines.size(), 60);
    EXPECT_EQ(lines.first(), QString(4096, 'x') + "… (cut from 3145728 characters)");
    EXPECT_EQ(lines.last(), "line 58");
    EXPECT_THAT(logLines(GetSelfModuleName(), "warning"),
                testing::ElementsAre(
                    "the page writes too much; the rest of this minute's lines are dropped"));
    EXPECT_LT(QFileInfo(profilePath("journal.jsonl")).size(), 1 << 20);
}

TEST_F(Bridge, SettlesEachCallOfATurnLargerThanTheChannel)
{
    RemotePage &page = open();
    // Some 80 Mi characters in one turn, and a call longer than the bridge sends.
    const QString script = R"((() => {
        const filler = 'x'.repeat(3 * 1024 * 1024);
        const ask = (extra) => halix.call('getConfig', {key: 'k', defaultValue: 'A', extra})
          .then((answer) => answer.value);
        const calls = Array.from({length: 25}, () => ask(filler));
        calls.splice(12, 0, ask(filler + filler));
        return Promise.allSettled(calls)%1;
    })())";
    const QJsonArray outcomes = page.eval(script.arg(kOutcomes)).toArray();

    ASSERT_EQ(outcomes.size(), 26);
    EXPECT_EQ(outcomes.at(0), "a");
    EXPECT_EQ(outcomes.at(12), "the arguments are too large");
    QJsonArray others = outcomes;
    others.removeAt(12);
    EXPECT_THAT(others, Each(AnyOf(Eq("a"), Eq("too many calls are waiting"))));
}

TEST_F(Bridge, PerformsABurstOfCallsOverSeveralTurnsOfTheLoop)
{
    RemotePage &page = open();
    auto *dispatcher = api->container()->webView()->findChild<BridgeDispatcher *>();
    ASSERT_TRUE(dispatcher);
    int settledCount = 0;
    int settledBeforeTheNextTurn = -1;
    QObject guard;
    QObject::connect(dispatcher, &BridgeDispatcher::settled, &guard, [&] {
        if (settledCount++ == 0) {
            QMetaObject::invokeMethod(
                &guard, [&] { settledBeforeTheNextTurn = settledCount; }, Qt::QueuedConnection);
        }
    });

    EXPECT_EQ(page.eval("Promise.all(Array.from({length: 10000}, () => "
                        "halix.call('getConfig', {key: 'k', defaultValue: 'A'})))"
                        ".then((all) => all.filter((one) => one.value === 'a').length)"),
              10000);
    EXPECT_GT(settledBeforeTheNextTurn, 0);
    EXPECT_LT(settledBeforeTheNextTurn, 10000);
}

TEST(BridgeAnswers, AnAnswerTooLargeForTheChannelFails)
{
    TestStore store;
    store.start();
    ApiPage host;
    host.container()->setJsObject(new LongAnswers(host.container()));
    host.container()->createBrowser(QUrl(store.url("/bexil-client-mall/2024/")));
    RemotePage &page = store.page();

    const QJsonArray outcomes =
        page.eval(QString("Promise.allSettled([1000, 70 * 1024 * 1024, 1].map("
                          "(length) => halix.call('answer', {length}).then((text) => text.length)))"
                          "%1")
                      .arg(kOutcomes))
            .toArray();
    EXPECT_EQ(outcomes, QJsonArray({1000, "the answer is too large", 1}));
}

#include "bridge_test.moc"

TEST_F(Bridge, AFrameMayHoldADocumentOfNoAddressOrOfData)
{
    RemotePage &page = open();
    const QString heard = R"(await new Promise((heard) => {
        addEventListener('message', (event) => heard(event.data));
        document.body.appendChild(document.createElement('iframe')).%1 =
            '%2<script>parent.postMessage("%3", "*")</script>';
    }))";
    EXPECT_EQ(page.eval(heard.arg("srcdoc", "", "from about:srcdoc")), "from about:srcdoc");
    EXPECT_EQ(page.eval(heard.arg("src", "data:text/html,", "from data:")), "from data:");
}
