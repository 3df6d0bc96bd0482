/*
 * Opens pages in this process's main window against a test store and checks how page and tab
 * behave while loading, failing, being closed, receiving keys and taking over a preloaded browser.
 * openPage() returns the native side, while store.page(n) is the document that reached the store
 * as number n, counted from 0, so a reload or a successful retry has the next number. After
 * completeBridge() the web view is shown and pushes are heard; tests that need the states before
 * that call isReady and loadFinished themselves. Both sides work through the event loop, hence the
 * many waits.
 */
#include "khalixium/storepreload.h"
#include "mrvlite/app/kappcontext.h"
#include "pagehost/kbexilpagewebwidget.h"
#include "pagehost/khalixbexilpage.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"
#include "webbridge/kbexilcommonwebwidget.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <httplib.h>

#include <csignal>

using namespace test;
using testing::Contains;
using testing::ElementsAre;
using WidgetType = KHalixPage::WidgetType;

namespace {

struct StorePage : testing::Test
{
    void SetUp() override
    {
        // Navigations that leave a page without a bridge, or that keep the document.
        using httplib::Request;
        using httplib::Response;
        // Registered before start(), so that no request is looked up while the handlers are still
        // being added.
        store.server()
            .http()
            .Get("/sandboxed",
                 [](const Request &, Response &response) {
                     // A sandbox policy that does not list scripts forbids them, so the document
                     // replaces the page but never reaches the bridge.
                     response.set_header("Content-Security-Policy", "sandbox");
                     response.set_content("<p>No script runs here</p>", "text/html");
                 })
            .Get("/nothing", [](const Request &, Response &response) { response.status = 204; })
            .Get("/attachment",
                 [](const Request &, Response &response) {
                     // Makes the browser treat the answer as a download and keep the document it
                     // shows.
                     response.set_header("Content-Disposition", "attachment; filename=a.txt");
                     response.set_content("text", "text/plain");
                 })
            // A form posted to the page's own address, answered by a document that lets no
            // script run and never ends.
            .Post("/bexil-client-mall/2024/.*", [this](const Request &, Response &response) {
                response.set_header("Content-Security-Policy", "sandbox");
                response.set_chunked_content_provider(
                    "text/html", [this](size_t offset, httplib::DataSink &sink) {
                        const std::string start = "<p>Loading";
                        if (offset == 0)
                            sink.write(start.data(), start.size());
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        // True asks for more, so the load stays unfinished; the check lets the
                        // server stop all the same.
                        return !store.server().isStopping();
                    });
            });
        store.start();
    }

    TestStore store;
};

// The child is not checked, so the page must be one with a web widget and not a document's tab.
bool showsWebView(const KHalixPage *page)
{
    return page->findChild<KBexilCommonWebWidget *>()->isVisible();
}

bool waitForRetryButton(const KHalixPage *page)
{
    return waitFor([page] { return visibleTexts(page).contains("retry"); });
}

// One entry for each report, in order. A load that succeeded has an empty reason, so a good load
// followed by a missing page gives "" and "error code: 404".
QStringList failureReasons()
{
    QStringList reasons;
    const QJsonArray reports = events("bexil_common_webpage_perf");
    for (const QJsonValue &report : reports)
        reasons.append(report["error_reason"].toString());
    return reasons;
}

void killRenderer(const KHalixPage *page)
{
    for (const QObject *child : page->findChildren<QObject *>()) {
        // An object without the property yields 0 and is skipped. The test for more than 0
        // matters, because kill() with 0 would signal this process's own group.
        if (const int processId = child->property("renderProcessPid").toInt(); processId > 0)
            kill(processId, SIGKILL);
    }
}

QWebEnginePage *browserPage(const KHalixPage *page)
{
    return page->findChild<QWebEnginePage *>();
}

/// Waits until the browser has answered what it was asked before, and the answers are handled.
void waitForTheBrowser(const KHalixPage *page)
{
    bool answered = false;
    // Asked in the application's own script world, because an answer is needed from the sandboxed
    // document too, whose own scripts do not run.
    browserPage(page)->runJavaScript("0", QWebEngineScript::ApplicationWorld,
                                     [&answered](const QVariant &) { answered = true; });
    ASSERT_TRUE(waitFor([&answered] { return answered; }));
    // Handling one answer may post further events, so a few turns are given for those to arrive.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}

/// Has the page note each close that it is told of, and answer at once that it asks its user, as
/// the store's application does, so that the tab waits for what the test does next.
void askTheUserOnClose(RemotePage &page)
{
    // listen() comes first, since the wrapper keeps the function it installed and calls it last.
    // By the time the test hears of the close, the page's answer is already on its way.
    page.listen("closeBexilPage");
    page.eval("window.closeBexilPage = ((note) => (value) => {"
              "    halix.call('closeDetainStatusChange', true); note(value); })(closeBexilPage)");
}

/// What reaches the main window of the keys that the page's browser reports.
QStringList forwardedKeys(const KHalixPage *page)
{
    struct KeySpy : QObject
    {
        bool eventFilter(QObject * /*watched*/, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
                const auto *key = static_cast<QKeyEvent *>(event);
                // Qt's key codes for letters are the codes of their capitals, so 'K' is written as
                // "K".
                keys.append(QString(event->type() == QEvent::KeyPress ? "down " : "up ")
                            + QChar(key->key()));
            }
            // Only watches: the event goes on to the window.
            return false;
        }
        QStringList keys;
    } spy;
    // The filter goes with spy at the return, as Qt drops a filter that is destroyed.
    mainWindow()->installEventFilter(&spy);

    using Browser = KxWebViewContainer;
    // Rows one and two are a plain Ctrl+K, where the keypad flag must not matter, and give "down
    // K" and "up K". Rows four and five are Ctrl+Alt+A and count only when the setting allows it.
    // The others must be dropped for Shift, for an event type that is neither down nor up, for
    // another letter or for Alt without Control.
    const std::tuple<int, int, int> events[] = {
        {Browser::ControlKey, 'K', Browser::RawKeyDown},
        {Browser::ControlKey | Browser::KeypadKey, 'K', Browser::KeyUp},
        {Browser::ControlKey | Browser::ShiftKey, 'K', Browser::RawKeyDown},
        {Browser::ControlKey | Browser::AltKey, 'A', Browser::RawKeyDown},
        {Browser::ControlKey | Browser::AltKey | Browser::KeypadKey, 'A', Browser::KeyUp},
        {Browser::ControlKey | Browser::AltKey, 'A', 1},
        {Browser::ControlKey | Browser::AltKey, 'B', Browser::RawKeyDown},
        {Browser::AltKey, 'A', Browser::RawKeyDown},
    };
    auto *widget = page->findChild<KBexilPageWebWidget *>();
    for (const auto &[modifiers, key, type] : events)
        widget->onKeyBoardEvent(modifiers, key, type);
    return spy.keys;
}

} // namespace

TEST_F(StorePage, ShowsTheWebViewOnceTheApplicationHasLoaded)
{
    const KHalixPage *page = openPage(WidgetType::Store);
    store.page().call("isReady");
    // isReady alone shows nothing yet; the view appears with loadFinished.
    EXPECT_FALSE(showsWebView(page));
    store.page().call("loadFinished");
    EXPECT_TRUE(showsWebView(page));
}

TEST_F(StorePage, TitlesAreTranslatedAndFollowTheStoreCore)
{
    openPage(WidgetType::Store);
    EXPECT_THAT(tabTitles(), ElementsAre("Store"));
    // Changed while the tab is open, so the title must follow. The ampersand must survive, though
    // Qt reads it as a shortcut mark in many labels.
    setStoreCoreConfig(R"({"11751": {"bexilPageTitle": "Winter & Sale"}})");
    EXPECT_TRUE(waitFor([] { return tabTitles().first() == "Winter & Sale"; }));
    openPage(WidgetType::Template);
    EXPECT_EQ(tabTitles().last(), "Templates");
}

TEST_F(StorePage, ALaunchContextReachesThePageAsTwoMessages)
{
    KAppContext context;
    context.source = "public_navgation";
    context.params = {{"notifyParams", "action=go&id=1"}, {"entryOrder", "4"}};
    // Added directly instead of with openPage(), so that the context and the files are handed over
    // before the document has its bridge.
    KHalixPage *page = mainWindow()->centralArea()->addPage(WidgetType::Store);
    page->setNotifyParams(context);
    // A text that holds no action must lead to no push, which the exact list below confirms.
    page->openFiles({"no request"});
    store.page().completeBridge();

    // The source "public_navgation" turns up as the entrance "startupmenu" and the entryOrder "4"
    // as client_entrance_order. The first message carries the action's own id, the second the
    // details of the entrance.
    EXPECT_EQ(store.page().heard("onPush"), json(R"([
        {"action": "go", "param": {"id": "1", "client_entrance": "startupmenu"}},
        {"action": "go", "param": {"client_entrance": "startupmenu", "client_entrance_order": "4",
                                   "client_entrance_text": "Store"}}])")
                                                .toArray());
}

TEST_F(StorePage, ALaunchKeepsItsOwnEntranceUnlessItOpensTheLibrary)
{
    auto *page = qobject_cast<KHalixBexilPage *>(openPage(WidgetType::Store));
    QSignalSpy details(page, &KHalixBexilPage::commonBexilPageDetail);
    QSignalSpy clicks(page, &KHalixBexilPage::appObjectClick);
    KAppContext context;
    context.source = "public_navgation";
    context.params = {{"notifyParams", "action=go&client_entrance=own"}};
    page->setNotifyParams(context);
    // The same command a second time, now for the library, where "startuppz" replaces even the
    // entrance that the command names.
    context.appId = "bexillibrary";
    page->setNotifyParams(context);

    QStringList entrances;
    for (const QList<QVariant> &detail : qAsConst(details)) {
        // The signal reports other details as well; only those of the action count here.
        if (detail.at(0) == "go")
            entrances.append(json(detail.at(1).toString())["client_entrance"].toString());
    }
    EXPECT_THAT(entrances, ElementsAre("own", "startuppz"));
    ASSERT_EQ(clicks.size(), 2);
    // The click reports where the launch came from, so it says "startupmenu" even though the
    // command named its own entrance.
    EXPECT_EQ(clicks.at(0).at(1), "startupmenu");
    EXPECT_EQ(clicks.at(1).at(1), "startuppz");
}

TEST_F(StorePage, ThePayActionOpensThePayWindowInsteadOfReachingThePage)
{
    openPage(WidgetType::Store,
             "action=autoOpenBexilPay&payUrl=" + QByteArray("https://pay").toHex());
    store.page().completeBridge();
    EXPECT_EQ(actions("openUnifyPayWindow").at(0)["url"], "https://pay");
    // Read after the bridge is complete, when a waiting push would have been delivered.
    EXPECT_TRUE(store.page().heard("onPush").isEmpty());
}

TEST_F(StorePage, RetriesWithThePlainAddressOnceTheStoreIsBack)
{
    // The fixture has started the server already; stopping it makes the first load fail without
    // any HTTP answer.
    store.server().stop();
    const KHalixPage *page = openPage(WidgetType::Store, "action=go&id=1");
    ASSERT_TRUE(waitForRetryButton(page));

    store.setPageStatus(404);
    store.start();
    clickButton(page, "retry");
    ASSERT_TRUE(waitForRetryButton(page));
    // The text for the missing server is left open; the second reason must name the status.
    EXPECT_THAT(failureReasons(), ElementsAre(testing::_, "error code: 404"));

    store.setPageStatus(200);
    clickButton(page, "retry");
    store.page().completeBridge();
    EXPECT_TRUE(showsWebView(page));
    // The retry leaves the action out of the address, but the request is not lost: it still comes
    // as a push.
    EXPECT_EQ(store.page().eval("location.href.includes('go')"), false);
    EXPECT_EQ(store.page().heard("onPush").at(0)["action"], "go");
}

TEST(StorePageLink, FailsThePageOnlyWhenItReplacesTheDocument)
{
    TestStore store;
    auto &http = store.server().http();
    http.Get("/nothing",
             [](const httplib::Request &, httplib::Response &response) { response.status = 204; });
    http.Get("/gone", [](const httplib::Request &request, httplib::Response &response) {
        // httplib sends HEAD requests to the same handler. With a different status there, the
        // "404" expected below can only come from loading the document itself.
        response.status = request.method == "HEAD" ? 501 : 404;
        response.set_content("Gone", "text/html");
    });
    store.start();
    const KHalixPage *page = openPage(WidgetType::Store);
    const auto *container = page->findChild<KBexilCommonWebWidget *>()->container();
    // Connected by name, because focusProxy() returns a plain QWidget, whose type does not declare
    // this signal.
    QSignalSpy browserLoads(container->webView()->focusProxy(), SIGNAL(loadFinished(bool)));
    store.page().completeBridge();
    ASSERT_TRUE(waitFor([&] { return browserLoads.size() == 1; }));

    store.page().eval("void (location = '/nothing')");
    // A 204 ends the load without a new document, so the browser reports a finish that must not
    // count as the page's failure.
    ASSERT_TRUE(waitFor([&] { return browserLoads.size() == 2; }));
    store.page().call("isReady");
    EXPECT_TRUE(showsWebView(page));

    store.page().runDetached("location = '/gone'");
    ASSERT_TRUE(waitForRetryButton(page));
    // Two reports only: the first load and the 404. The navigation to /nothing adds none.
    EXPECT_THAT(failureReasons(), ElementsAre("", "error code: 404"));
}

TEST_F(StorePage, ARetryOvertakesALoadThatHangs)
{
    // With this status the load stays unfinished, long enough for the page to say that it is slow.
    store.setPageStatus(0);
    auto *page = qobject_cast<KHalixBexilPage *>(openPage(WidgetType::Store));
    ASSERT_TRUE(waitFor([page] { return visibleTexts(page).join("").contains("slow"); }));
    // Brings up the retry button while the first load is still hanging.
    emit page->sigLoadFailed();

    store.setPageStatus(200);
    clickButton(page, "retry");
    store.page().completeBridge();
    EXPECT_TRUE(showsWebView(page));
}

TEST_F(StorePage, IgnoresALoadedNoticeAfterItHasFailed)
{
    auto *page = qobject_cast<KHalixBexilPage *>(openPage(WidgetType::Store));
    store.page().call("isReady");
    // The failure comes between the page's two calls, so the late loadFinished must not bring the
    // web view back over the error.
    page->onLoadFinished(false);
    store.page().call("loadFinished");
    EXPECT_FALSE(showsWebView(page));

    // The document outlives a retry that finds no server.
    store.server().stop();
    clickButton(page, "retry");
    EXPECT_TRUE(waitFor([] { return failureReasons().size() == 1; }));
}

TEST_F(StorePage, RecoversFromADeadRenderer)
{
    const KHalixPage *page = openPage(WidgetType::Store);
    store.page().completeBridge();
    killRenderer(page);
    ASSERT_TRUE(waitForRetryButton(page));
    EXPECT_THAT(failureReasons(), ElementsAre("", "cef render error"));

    clickButton(page, "retry");
    // The killed renderer took document 0 with it, so the retry's document is number 1.
    store.page(1).completeBridge();
    EXPECT_TRUE(showsWebView(page));
}

TEST_F(StorePage, CloseDetentionHoldsTheTabUntilThePageLetsGo)
{
    // The template page runs the same application, which hears that it may detain the close.
    int document = 0;
    // Both turns use one store, so the document number goes on counting while the tab index is 0
    // again each time.
    for (const WidgetType type : {WidgetType::Store, WidgetType::Template}) {
        SCOPED_TRACE(int(type));
        openPage(type);
        RemotePage &page = store.page(document++);
        EXPECT_THAT(page.call("querySupportInterface").toVariant().toStringList(),
                    Contains("closedetain"));
        askTheUserOnClose(page);
        page.call("closeDetainStatusChange", true);

        mainWindow()->tabBar()->closeTab(0);
        ASSERT_EQ(tabTitles().size(), 1);
        page.waitToHear("closeBexilPage");
        // While the hold stands, a close asked for by the page itself leaves the tab open too.
        page.call("closeBexilPage");
        EXPECT_EQ(tabTitles().size(), 1);
        // The page's own close was not told back to it.
        EXPECT_EQ(page.heard("closeBexilPage").size(), 1);

        page.call("closeDetainStatusChange", false);
        // Detached, because the document goes away with its tab. The hold must be lifted first, or
        // this close would be refused like the one above.
        page.runDetached("halix.call('closeBexilPage')");
        EXPECT_TRUE(waitFor([] { return tabTitles().isEmpty(); }));
    }
}

TEST_F(StorePage, AHeldCloseAsksThePageOnlyOnce)
{
    // What the user or the page does once the page was told; the tab closes either way.
    const std::pair<const char *, std::function<void()>> insistences[] = {
        {"a second close", [] { mainWindow()->tabBar()->closeTab(0); }},
        {"no answer", [] {}},
    };
    int document = 0;
    for (const auto &[name, insist] : insistences) {
        SCOPED_TRACE(name);
        openPage(WidgetType::Store);
        RemotePage &page = store.page(document++);
        // Only listens and never answers, unlike a page prepared by askTheUserOnClose(). So in the
        // second case nothing but the passing of time can close the tab.
        page.listen("closeBexilPage");
        page.call("closeDetainStatusChange", true);
        mainWindow()->tabBar()->closeTab(0);
        page.waitToHear("closeBexilPage");
        ASSERT_EQ(tabTitles().size(), 1);
        // The tab was still open just before, so its closing is due to this step or to the missing
        // answer.
        insist();
        EXPECT_TRUE(waitFor([] { return tabTitles().isEmpty(); }));
    }
}

TEST_F(StorePage, AHeldTabComesToTheFrontToAsk)
{
    const KHalixPage *page = openPage(WidgetType::Store);
    RemotePage &asking = store.page();
    askTheUserOnClose(asking);
    asking.call("closeDetainStatusChange", true);
    // A document's tab is in front; the store tab's × is clicked behind it.
    mainWindow()->notifyOpenFiles({writeFile(sandboxPath("user/a.docx"), "")});
    // Makes sure that the store tab is behind; otherwise the last check would pass without any
    // switch.
    ASSERT_EQ(mainWindow()->centralArea()->currentPage()->type(), WidgetType::Writer);

    mainWindow()->tabBar()->closeTab(0);
    asking.waitToHear("closeBexilPage");
    EXPECT_EQ(tabTitles().size(), 2);
    // Being asked must bring the held page itself to the front, not merely keep its tab.
    EXPECT_EQ(mainWindow()->centralArea()->currentPage(), page);
}

TEST_F(StorePage, AWindowCloseAsksEachHeldTabInTurn)
{
    // One after the other, so that each document is known by its tab.
    openPage(WidgetType::Store);
    RemotePage &first = store.page(0);
    openPage(WidgetType::Template);
    // In the order of the tabs: the store is 0 and the template 1.
    RemotePage *asking[] = {&first, &store.page(1)};
    for (RemotePage *page : asking) {
        askTheUserOnClose(*page);
        page->call("closeDetainStatusChange", true);
    }
    mainWindow()->notifyOpenFiles({writeFile(sandboxPath("user/a.docx"), "")});
    mainWindow()->show();

    mainWindow()->close();
    // The window closes from the last tab backwards. The document's tab is gone at once, so two of
    // three remain, and the template is asked while the store has heard nothing yet.
    asking[1]->waitToHear("closeBexilPage");
    EXPECT_EQ(tabTitles().size(), 2);
    EXPECT_TRUE(asking[0]->heard("closeBexilPage").isEmpty());
    asking[1]->call("closeDetainStatusChange", false);
    // Once this page closes itself, the window's close goes on by itself to the next held tab.
    asking[1]->runDetached("halix.call('closeBexilPage')");
    asking[0]->waitToHear("closeBexilPage");
    // The window stays until the last held page has let go.
    EXPECT_TRUE(mainWindow()->isVisible());
    asking[0]->call("closeDetainStatusChange", false);
    asking[0]->runDetached("halix.call('closeBexilPage')");
    EXPECT_TRUE(waitFor([] { return !mainWindow()->isVisible(); }));
    EXPECT_TRUE(tabTitles().isEmpty());
}

TEST_F(StorePage, CloseDetentionEndsWithADocumentThatSaysNothing)
{
    const KHalixPage *page = openPage(WidgetType::Store);
    RemotePage &asking = store.page();
    asking.completeBridge();
    asking.call("closeDetainStatusChange", true);
    const QString shown = browserPage(page)->title();
    // The page posts a form to its own address.
    asking.runDetached("const form = document.createElement('form'); form.method = 'post';"
                       "form.action = location.href; document.body.append(form); form.submit()");
    // The browser names a document by its address until its title has arrived.
    ASSERT_TRUE(waitFor([&] { return browserPage(page)->title() != shown; }));

    mainWindow()->tabBar()->closeTab(0);
    EXPECT_TRUE(waitFor([] { return tabTitles().isEmpty(); }));
    // The new document never reaches the bridge, so the hold had to end without a word from it.
    EXPECT_EQ(store.pageCount(), 1);
}

TEST_F(StorePage, CloseDetentionEndsWithTheDocumentThatAskedForIt)
{
    // Each says whether a document with a bridge follows.
    const std::function<bool(const KHalixPage *, RemotePage &)> endings[] = {
        [](const KHalixPage *, RemotePage &page) {
            // Detached, since the reload ends the document that would answer.
            page.runDetached("location.reload()");
            return true;
        },
        [](const KHalixPage *page, RemotePage &) {
            killRenderer(page);
            EXPECT_TRUE(waitForRetryButton(page));
            clickButton(page, "retry");
            return true;
        },
        // A document in which no script runs.
        [](const KHalixPage *page, RemotePage &asking) {
            const QSignalSpy loaded(browserPage(page), &QWebEnginePage::loadFinished);
            asking.runDetached("location.href = '/sandboxed'");
            EXPECT_TRUE(waitFor([&loaded] { return !loaded.isEmpty(); }));
            EXPECT_EQ(browserPage(page)->url().path(), "/sandboxed");
            // The browser's finish signal is not enough: what the page asked about the new
            // document must be answered and handled first.
            waitForTheBrowser(page);
            return false;
        },
    };
    int document = 0;
    for (const auto &end : endings) {
        const KHalixPage *page = openPage(WidgetType::Store);
        RemotePage &asking = store.page(document++);
        asking.completeBridge();
        asking.call("closeDetainStatusChange", true);
        // Numbers are used up by turn: the reload takes 0 and 1, the killed renderer 2 and 3, and
        // the sandboxed case only 4, as its new document never connects.
        if (end(page, asking))
            store.page(document++).completeBridge();

        mainWindow()->tabBar()->closeTab(0);
        // Checked without waiting: the hold is already over, so the close must take effect at
        // once.
        ASSERT_TRUE(tabTitles().isEmpty());
    }
}

TEST_F(StorePage, CloseDetentionOutlivesNavigationsThatKeepTheDocument)
{
    const KHalixPage *page = openPage(WidgetType::Store);
    RemotePage &asking = store.page();
    asking.completeBridge();
    askTheUserOnClose(asking);
    asking.call("closeDetainStatusChange", true);

    QWebEnginePage *browser = browserPage(page);
    // Moves within a document change only the address, while an empty answer or a download shows
    // up only as a finished load; hence a signal for each kind.
    const QSignalSpy moved(browser, &QWebEnginePage::urlChanged);
    const QSignalSpy ended(browser, &QWebEnginePage::loadFinished);
    const std::pair<const char *, const QSignalSpy *> navigations[] = {
        {"location.hash = 'a'", &moved},
        {"history.pushState({}, '', '/pushed')", &moved},
        {"location.href = '/nothing'", &ended},
        {"location.href = '/attachment'", &ended},
    };
    auto *storePage = qobject_cast<KHalixBexilPage *>(const_cast<KHalixPage *>(page));
    for (const auto &[navigation, signal] : navigations) {
        SCOPED_TRACE(navigation);
        const QSignalSpy *done = signal;
        // The spies keep counting across the rounds, so only an increase shows that this
        // navigation is done.
        const int before = done->size();
        asking.eval(navigation);
        ASSERT_TRUE(waitFor([done, before] { return done->size() > before; }));
        waitForTheBrowser(page);

        // As a close reads it.
        bool checked = false;
        // The check answers through a callback, so the hold is read only after it has run.
        storePage->checkDocument(storePage, [&checked] { checked = true; });
        ASSERT_TRUE(waitFor([&checked] { return checked; }));
        EXPECT_TRUE(storePage->isCloseDetained());
    }
    mainWindow()->tabBar()->closeTab(0);
    asking.waitToHear("closeBexilPage");
    EXPECT_EQ(tabTitles().size(), 1);
    // Still the first document, so it was the original hold that stopped the close.
    EXPECT_EQ(store.pageCount(), 1);
}

TEST_F(StorePage, AHeldRequestReachesEachDocumentOnce)
{
    openPage(WidgetType::Store, "action=buy&id=1");
    RemotePage &first = store.page(0);
    first.completeBridge();
    // The bridge is already complete, so these repeated notices must not send the request again.
    first.call("loadFinished");
    first.call("loadFinished");
    const QJsonArray pushes = first.heard("onPush");
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes.at(0)["action"], "buy");

    first.runDetached("location.reload()");
    RemotePage &second = store.page(1);
    second.completeBridge();
    second.call("loadFinished");
    // The new document knows nothing of the request, so it gets the same push, once.
    EXPECT_EQ(second.heard("onPush"), pushes);
}

TEST_F(StorePage, ControlKeysOfTheBrowserReachTheWindowOnce)
{
    openPage(WidgetType::Template);
    // Waits for the template's document, so that it is 0 and the store's is 1.
    store.page(0);
    const KHalixPage *page = openPage(WidgetType::Store);
    store.page(1).completeBridge();
    QWidget *browser = page->findChild<KBexilCommonWebWidget *>()->container()->webView();
    // Keys go to the innermost focus proxy, so that is the widget that has to hold the focus.
    while (browser->focusProxy())
        browser = browser->focusProxy();
    browser->setFocus();
    ASSERT_TRUE(waitFor([browser] { return browser->hasFocus(); }));

    // Sent to the window rather than to the widget, so that the key takes the usual way through
    // the focused browser. Alt+W must close nothing.
    QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(tabTitles().size(), 2);
    QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    // The round trip gives a key that was handled twice the time to show: the second close would
    // have taken the Templates tab as well.
    store.page(0).call("isReady");
    EXPECT_THAT(tabTitles(), ElementsAre("Templates"));
}

TEST_F(StorePage, ForwardsControlKeysAndCtrlAltAWhenTheSettingAllowsIt)
{
    // Set before the page is opened, so that the setting is there from the start.
    setConfig("qlxoffice/common/khalixium/isSupportCtrlAltAKey", true);
    const KHalixPage *page = openPage(WidgetType::Store);
    store.page();
    EXPECT_THAT(forwardedKeys(page), ElementsAre("down K", "up K", "down A", "up A"));
}

TEST_F(StorePage, ForwardsOnlyControlKeysByDefault)
{
    const KHalixPage *page = openPage(WidgetType::Store);
    store.page();
    EXPECT_THAT(forwardedKeys(page), ElementsAre("down K", "up K"));
}

TEST_F(StorePage, OnlyTheFirstBrowserOfTheProcessLoadsThePlugins)
{
    QVariantList marks;
    // The mark is 1 for the first container of the process and 0 afterwards, whatever the page's
    // type. The test therefore needs a process in which no browser was made before.
    for (const WidgetType type : {WidgetType::Template, WidgetType::Store}) {
        const KHalixPage *page = openPage(type);
        marks.append(
            page->findChild<KBexilCommonWebWidget *>()->container()->property("loadplugindll"));
    }
    EXPECT_EQ(marks, QVariantList({1, 0}));
}

TEST_F(StorePage, OnlyWebLinksOpenABrowserPage)
{
    openPage(WidgetType::Store);
    // The first two must be refused. The third shows that the scheme's case does not matter, and
    // its tab is named after the host, "b.test".
    for (const char *url : {"ftp://a.test", "file:///etc", "HTTPS://b.test/x"})
        store.page().call("navigateOnNewWidget", QVariantMap{{"url", url}});
    store.page().eval("void window.open('https://c.test/')");
    EXPECT_TRUE(waitFor([] { return tabTitles().size() == 3; }));
    EXPECT_THAT(tabTitles(), ElementsAre("Store", "b.test", "c.test"));
}

TEST_F(StorePage, APreloadedBrowserIsAdoptedWithoutAReloadAndReturned)
{
    reserveStoreBrowser();
    warmStoreBrowser();
    store.page().completeBridge();

    // The first return follows the preloading, the second the close at the end of round one. Both
    // rounds use the same document, so its pushes add up and round two reads index 1.
    for (int returns = 1; returns <= 2; ++returns) {
        ASSERT_TRUE(waitFor([&] { return actions("RecoveryContainer").size() == returns; }));
        KHalixPage *page = openPage(WidgetType::Store, "action=go&id=1");
        // Checked without a wait, as an adopted browser has its document loaded already.
        EXPECT_TRUE(showsWebView(page));
        EXPECT_EQ(store.page().waitToHear("onPush", returns - 1)["action"], "go");
        page->close();
    }
    EXPECT_EQ(store.pageCount(), 1);
}

TEST_F(StorePage, AnAdoptedBrowserHearsItsTabBecomeCurrent)
{
    reserveStoreBrowser();
    warmStoreBrowser();
    store.page().completeBridge();
    ASSERT_TRUE(waitFor([] { return actions("RecoveryContainer").size() == 1; }));

    openPage(WidgetType::Store);
    // Takes the front, so that activating tab 0 is a real change.
    openPage(WidgetType::Writer);
    mainWindow()->tabBar()->activateTab(0);
    // Index 0 means that nothing was pushed before: the opening without a request sent the page no
    // message.
    EXPECT_EQ(store.page(0).waitToHear("onPush", 0)["action"], "onBeforeActive");
}

TEST_F(StorePage, APreloadedBrowserThatIsNotReadyIsLoadedAgain)
{
    reserveStoreBrowser();
    KHalixPage *first = openPage(WidgetType::Store);
    // Only this call is made and not isReady, so the browser goes back without being ready for
    // use.
    store.page(0).call("loadFinished");
    first->close();
    ASSERT_TRUE(waitFor([] { return !actions("RecoveryContainer").isEmpty(); }));

    const KHalixPage *second = openPage(WidgetType::Store);
    EXPECT_FALSE(showsWebView(second));
    // A new document was loaded, as its number shows; the returned one was not shown again.
    store.page(1).completeBridge();
    EXPECT_TRUE(showsWebView(second));
    EXPECT_EQ(logLines("kbexilpage").size(), 2);
}

TEST_F(StorePage, APreloadedBrowserSharesItsStorageWithAColdOne)
{
    reserveStoreBrowser();
    openPage(WidgetType::Store);
    store.page(0).eval("localStorage.basket = 'full'");
    // The first page still has the reserved browser, so this one has to start cold.
    openPage(WidgetType::Store);
    // Asked repeatedly, since a value written in one browser may take a moment to show in another.
    EXPECT_TRUE(waitFor([this] { return store.page(1).eval("localStorage.basket") == "full"; }));
}
