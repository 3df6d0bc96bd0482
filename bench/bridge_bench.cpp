/*
 * Compares how fast a page's native calls are answered in a shell process and in a bare
 * web-channel browser, then measures how long heavy page traffic holds the GUI thread. In the
 * comparison the page does the timing: the loopback server hands it a script, and the script
 * reports back through requests to /first and /done. Those handlers store the samples and set a
 * flag that measure() waits for. The two load tests instead open the page in this process, where a
 * fast timer shows how long the event loop stood still.
 */
#include "measure.h"
#include "sample/loopbackserver.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"
#include "support/window.h"
#include "tolmar/files.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QTimer>

using namespace bench;
using namespace test;

namespace {

constexpr int kRounds = 9;
constexpr double kLimit = 1.3;

// `bridge` is a promise of an object with call(method, args).
constexpr char kMeasuringScript[] = R"(
    const time = async (work) => { const start = performance.now(); await work(); return performance.now() - start; };
    bridge.then(async (native) => {
      const call = () => native.call('getConfig', { key: 'key', defaultValue: 'value' });
      await call();
      await fetch('/first');
      await native.call('loadFinished', {});
      const series = async () => { for (let i = 0; i < 2000; ++i) await call(); };
      await series();
      const trip = (await time(series)) / 2000;
      const burst = await time(() => Promise.all(Array.from({ length: 10000 }, call)));
      fetch(`/done?trip=${trip}&burst=${burst}`);
    });)";

// One contender's results, one entry per round, in milliseconds.
struct Samples
{
    // Runs from just before the process is launched until /first arrives, which the page requests
    // after its first answered call.
    std::vector<double> start;
    // The mean of 2000 calls made one after another, so a series of 500 ms gives 0.25. An equal
    // series runs untimed before it.
    std::vector<double> trip;
    // The time until 10,000 calls, made without waiting for one another, are all answered.
    std::vector<double> burst;
};

// The handlers run on httplib's threads while the test waits on its own, hence the atomic pointer
// and flag.
class BridgeSpeed : public testing::Test
{
protected:
    void SetUp() override
    {
        servePage("/bexil-client-mall/2024/", "const bridge = Promise.resolve(halix);");
        // Qt's own client script has to come first, since it defines QWebChannel. The object's
        // name, echo, must match the one that the browser registers.
        servePage("/bare", tolmar::readFile(":/qtwebchannel/qwebchannel.js") + R"(
            const bridge = new Promise((resolve) => new QWebChannel(qt.webChannelTransport,
              (channel) => resolve({ call: channel.objects.echo.call })));)");
        // The page awaits this request before it starts the series, so the sample holds none of
        // the series' time.
        server.http().Get("/first", [this](const httplib::Request &, httplib::Response &) {
            m_samples.load()->start.push_back(double(m_sinceStart.nsecsElapsed()) / 1e6);
        });
        server.http().Get("/done", [this](const httplib::Request &request, httplib::Response &) {
            m_samples.load()->trip.push_back(
                QString::fromStdString(request.get_param_value("trip")).toDouble());
            m_samples.load()->burst.push_back(
                QString::fromStdString(request.get_param_value("burst")).toDouble());
            // Set last, so that when measure() sees it, both samples of the round are already
            // stored.
            m_done = true;
        });
        server.start();
    }

    /// `startProcess` returns an owner of the process.
    template<typename Function>
    void measure(Samples &samples, Function startProcess)
    {
        // The handlers write through this pointer, so it must be set before a process can send its
        // first request.
        m_samples = &samples;
        m_done = false;
        // Started before the launch, so that creating the process counts towards the start figure.
        m_sinceStart.start();
        // The owner lives until measure() returns, which keeps the process running for as long as
        // its page is being waited for.
        const auto process = startProcess();
        ASSERT_TRUE(waitFor([this] { return m_done.load(); }));
    }

    LoopbackServer server;

private:
    // `bridgeScript` must define `bridge`, because the measuring script follows it in the same
    // script element. The handler keeps its own copy of the page, as it runs long after this call
    // has returned.
    void servePage(const std::string &path, const QByteArray &bridgeScript)
    {
        const QByteArray page = "<script>" + bridgeScript + kMeasuringScript + "</script>";
        server.http().Get(path, [page](const httplib::Request &, httplib::Response &response) {
            response.set_content(page.toStdString(), "text/html");
        });
    }

    std::atomic<Samples *> m_samples = nullptr;
    std::atomic<bool> m_done = false;
    QElapsedTimer m_sinceStart;
};

/// The longest time between two turns of this thread's event loop, from start() on.
class LongestWait
{
public:
    LongestWait()
    {
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(1);
        // Work that holds the thread for 40 ms delays the next tick by as much, and the maximum
        // becomes about 40. An idle loop still gives about 1, the timer's interval.
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, double(m_sinceTick.nsecsElapsed()) / 1e6);
            m_sinceTick.start();
        });
    }

    void start()
    {
        m_sinceTick.start();
        m_ticks.start();
    }
    // Zero until the first tick has come.
    double milliseconds() const { return m_longest; }

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
};

/// Starts the store, opens its page in this process, and runs the script there: its value, and the
/// longest wait of the GUI thread meanwhile.
std::pair<QJsonValue, double> evalMeasuringWait(TestStore &store, const QString &script)
{
    store.start();
    openPage(KHalixPage::WidgetType::Store);
    RemotePage &page = store.page();
    // One call goes first, so that opening the page falls before the measured span.
    page.call("isReady");

    LongestWait wait;
    wait.start();
    // Ticks arrive only while this thread's event loop turns, so the wait covers the loop's pauses
    // during the script.
    const QJsonValue value = page.eval(script);
    return {value, wait.milliseconds()};
}

class BareBrowser : public QProcess
{
public:
    explicit BareBrowser(const QString &url) { start(buildPath("tests/barebrowser"), {url}); }
    ~BareBrowser() override
    {
        // Ends the browser before the next round begins, so that it takes no processor time from
        // the shell's measurement.
        kill();
        waitForFinished();
    }
};

} // namespace

TEST_F(BridgeSpeed, AgainstABareChannel)
{
    const QString origin = server.origin().toString();
    Samples ours;
    Samples bare;
    // The two take turns, so that a slow spell of the machine falls on both.
    for (int round = 0; round < kRounds; ++round) {
        measure(ours, [&] { return ShellProcess({"--store", origin}); });
        measure(bare, [&] { return BareBrowser(origin + "/bare"); });
    }
    reportRatio("start to first answered call / bare channel", median(ours.start),
                median(bare.start), kLimit);
    reportRatio("one call's round trip / bare channel", median(ours.trip), median(bare.trip),
                kLimit);
    reportRatio("burst of 10,000 calls / bare channel", median(ours.burst), median(bare.burst),
                kLimit);
}

TEST(BridgeLoad, LongestWaitOfTheGuiThreadWhileAPageCallsAHundredThousandTimesInOneTurn)
{
    TestStore store;
    const auto [settled, wait] =
        evalMeasuringWait(store, R"(Promise.allSettled(Array.from({length: 100000},
        () => halix.call('getConfig', {key: 'k', defaultValue: 'A'}))).then((all) => all.length))");
    // allSettled() counts refused calls too: this shows that none was left unanswered.
    EXPECT_EQ(settled, 100000);
    reportFigure("longest GUI-thread wait, 100,000 calls in one turn", wait, 50, "ms");
}

TEST(PageAnswerLoad, LongestWaitOfTheGuiThreadWhileAPageGetsLargeBodies)
{
    // Ten bodies of control characters, each of which would take six characters in an answer's
    // text, and a JSON body whose parse would be many times its size.
    constexpr int kLargestBody = 8 << 20;
    // Grows by two bytes from 2 to 8,388,606. With the closing bracket the body is 8,388,607
    // bytes, one below kLargestBody.
    QByteArray json = "[0";
    while (json.size() < kLargestBody - 2)
        json += ",0";
    const std::map<std::string, QByteArray> bodies{
        {"controls", QByteArray(kLargestBody - kLargestBody / 64, '\x01')},
        {"json", json + ']'},
    };
    // Declared after `bodies`, and so destroyed before it: the handler below holds a reference to
    // the map.
    TestStore store;
    store.server().http().Get(
        "/body", [&bodies](const httplib::Request &request, httplib::Response &response) {
            const QByteArray &body = bodies.at(request.get_param_value("name"));
            response.set_content(body.constData(), body.size(), "application/octet-stream");
        });
    const auto [answers, wait] =
        evalMeasuringWait(store, R"(Promise.all(['json'].concat(Array(10).fill('controls'))
        .map((name) => new Promise((resolve) => {
          const callback = 'got' + Math.random().toString(36).slice(2);
          window[callback] = (text) => resolve(JSON.parse(text).result.error_code);
          halix.call('httpGet', { url: location.origin + '/body?name=' + name, callback });
        }))))");
    // One JSON body and ten of control characters. An answer that does not parse throws in its
    // callback and leaves its promise pending, so the script would not finish.
    EXPECT_EQ(answers.toArray().size(), 11);
    reportFigure("longest GUI-thread wait, 11 answers of 8 MiB bodies", wait, 50, "ms");
}
