/*
 * Runs one web view inside a plain frame widget and turns its raw load signals into one consistent
 * story. load() and reload() go through beginLoad(), which clears the state of the previous load;
 * the page's own navigations enter at loadStarted. A success ends in onLoadFinished(), while a
 * failure first goes to a FailedLoadProbe and then through failLoad(). m_loading tells whether an
 * end is still expected, m_isOwnLoad whether the program asked for the load, and m_errorMessage
 * how the last one failed.
 */
#include "kxwebviewcontainer.h"

#include "bridgedispatcher.h"
#include "failedloadprobe.h"
#include "kxwebviewhost.h"
#include "mrvlite/util/kxloggerlite.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QNetworkCookie>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

constexpr char kLogTag[] = "KxWebViewContainer";
constexpr int kInvalidAddress = 1;
constexpr int kFirstErrorStatus = 400;

/// Stands in for a new window just long enough to learn its address.
class LinkCatcher : public QWebEnginePage
{
public:
    LinkCatcher(QWebEnginePage *opener, KxWebViewContainer *container)
        : QWebEnginePage(opener->profile(), opener)
        , m_container(container)
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        emit m_container->linkClicked(url);
        // Deferred, because the page is still inside its own callback. A catcher that never
        // navigates goes with the opener, its parent.
        deleteLater();
        return false;
    }

private:
    KxWebViewContainer *m_container;
};

class BrowserPage : public QWebEnginePage
{
public:
    BrowserPage(QWebEngineProfile *profile, KxWebViewContainer *container, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_container(container)
    {}

protected:
    /// Null, as a browser's blocked pop-up, once the page has opened as many as it may for now.
    QWebEnginePage *createWindow(WebWindowType) override
    {
        // Each request asks takeOpening() first, so a refused one creates no page at all.
        return m_container->takeOpening() ? new LinkCatcher(this, m_container) : nullptr;
    }

    /// A page goes only to the web: Chromium hands an address of another scheme to the desktop,
    /// which starts whatever program registered it. A frame may also hold what a browser makes of
    /// no address at all, "about:" and "data:". What the program loads itself, and the entries of
    /// the history, go as they are.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        // load() arrives as a typed navigation, so a "qrc:" address passes here, while a link to
        // "mailto:" falls through and is refused. A "data:" address is accepted in a frame but not
        // as the main document.
        if (type == NavigationTypeTyped || type == NavigationTypeReload
            || type == NavigationTypeBackForward)
            return true;
        const QString scheme = url.scheme();
        const bool isWeb = scheme == "http" || scheme == "https";
        const bool isFrameContent = scheme == "about" || scheme == "data";
        return isWeb || (!isMainFrame && isFrameContent);
    }

private:
    KxWebViewContainer *m_container;
};

/// Keys leave the browser through keyBoardEvent only, so that no window sees one twice.
class BrowserFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // A key event starts out accepted, and the empty body leaves it so. QWidget's own handler
    // would ignore it, and Qt would pass it on to the parent.
    void keyPressEvent(QKeyEvent *) override {}
    void keyReleaseEvent(QKeyEvent *) override {}
};

// Combines the flags by bits: Shift with Control gives 2 | 4 = 6.
int browserModifiers(Qt::KeyboardModifiers modifiers)
{
    using Container = KxWebViewContainer;
    return (modifiers & Qt::ShiftModifier ? Container::ShiftKey : 0)
           | (modifiers & Qt::ControlModifier ? Container::ControlKey : 0)
           | (modifiers & Qt::AltModifier ? Container::AltKey : 0)
           | (modifiers & Qt::MetaModifier ? Container::MetaKey : 0)
           | (modifiers & Qt::KeypadModifier ? Container::KeypadKey : 0);
}

} // namespace

KxWebViewContainer::KxWebViewContainer(QWidget *parent)
    : KxWebViewJsApiRunner(parent)
    , m_widget(new BrowserFrame(parent))
{
    (new QVBoxLayout(m_widget))->setContentsMargins({});
}

KxWebViewContainer::~KxWebViewContainer()
{
    // A browser that dies in mid-load still reports.
    if (QWebEngineView *browser = std::exchange(m_browser, nullptr))
        browser->disconnect(this);
    // The frame is a sibling of the container, not its child, so it has to be deleted here; the
    // view goes with it. The pointer is null when the common parent has destroyed the frame first.
    delete m_widget;
}

QWidget *KxWebViewContainer::webView() const
{
    return m_widget;
}

void KxWebViewContainer::setWebViewParent(QWidget *parent)
{
    // Container and frame have separate parent links, and both must move, or the old owner would
    // still destroy one of them.
    setParent(parent);
    if (m_widget)
        m_widget->setParent(parent);
}

void KxWebViewContainer::createBrowser(const QUrl &url, const QString &cachePath)
{
    if (!m_widget)
        return;
    // The browser is made once. A later call keeps it, ignores the new cache path, and still emits
    // browserCreated() and loads the address.
    if (!m_browser) {
        m_cachePath = cachePath;
        m_browser = new QWebEngineView(m_widget);
        auto *page =
            new BrowserPage(KxWebViewHost::instance()->profile(cachePath), this, m_browser);
        m_dispatcher = new BridgeDispatcher(page, this);
        m_browser->setPage(page);
        m_browser->setContextMenuPolicy(Qt::NoContextMenu);
        m_widget->layout()->addWidget(m_browser);
        // Focus given to the frame goes on to the browser.
        m_widget->setFocusProxy(m_browser);
        connectBrowser();
    }
    // Emitted before the load, so that a receiver can prepare the browser first.
    emit browserCreated();
    if (!url.isEmpty())
        load(url);
}

void KxWebViewContainer::connectBrowser()
{
    m_browser->installEventFilter(this);
    connect(m_browser, &QWebEngineView::loadStarted, this, [this] {
        // A pending probe belongs to the load before this one; its late answer would fail the new
        // load.
        dropProbe();
        m_loading = true;
    });
    connect(m_browser, &QWebEngineView::loadFinished, this, &KxWebViewContainer::onLoadFinished);
    connect(m_browser, &QWebEngineView::titleChanged, this, &KxWebViewContainer::titleChanged);
    connect(m_browser, &QWebEngineView::iconChanged, this, [this](const QIcon &icon) {
        emit faviconChange(icon.isNull() ? QList<QIcon>() : QList<QIcon>{icon});
    });
    connect(m_browser, &QWebEngineView::renderProcessTerminated, this, [this](int type) {
        // Receivers learn the cause first, then that the document has gone, then that the load
        // failed. failLoad() also clears m_loading, so an end that the view still reports
        // afterwards is ignored.
        emit renderProcessTerminated(type);
        emit documentReplaced();
        failLoad("the renderer ended");
    });
}

void KxWebViewContainer::load(const QUrl &url)
{
    if (!m_browser)
        return;
    beginLoad();
    // Kept even when the address is invalid, since url() falls back on it and reload() may load it
    // again.
    m_requestedUrl = url;
    if (!url.isValid()) {
        emit browserException(kInvalidAddress);
        failLoad("invalid address");
        return;
    }
    m_browser->load(url);
    // A page loads behind a placeholder, where the browser would hold back its timers and frames.
    m_browser->page()->setVisible(true);
}

void KxWebViewContainer::reload(bool ignoreCache)
{
    if (!m_browser)
        return;
    // After a load that failed or never ended there may be no document to reload.
    if (m_loading || m_isOwnLoad || !m_errorMessage.isEmpty()) {
        // m_isOwnLoad stays set until a load succeeds, so this also covers the time in which a
        // probe is still waiting for its answer.
        load(m_requestedUrl);
        return;
    }
    beginLoad();
    m_browser->triggerPageAction(ignoreCache ? QWebEnginePage::ReloadAndBypassCache
                                             : QWebEnginePage::Reload);
}

// Clears m_loading before stop(), because stopping makes the view report a failed end, which
// onLoadFinished() then discards. The signal comes last, when all state already belongs to the new
// load.
void KxWebViewContainer::beginLoad()
{
    // The end of a load that this one replaces is no failure of this one.
    if (std::exchange(m_loading, false))
        m_browser->stop();
    m_errorMessage.clear();
    dropProbe();
    m_isOwnLoad = true;
    emit loadRequested();
}

void KxWebViewContainer::onLoadFinished(bool ok)
{
    // Only the first end after a loadStarted counts; one from a stopped or already failed load
    // stops here.
    if (!std::exchange(m_loading, false))
        return;
    // Taking the start time resets it to 0, so one load is logged for each trace, whether it
    // succeeded or not. A start at 1000 and an end at 1450 log 450 ms.
    if (const qint64 start = std::exchange(m_traceStart, 0)) {
        KxLoggerLite::writeInfo(kLogTag, QString("load ended %1 ms after the page was created")
                                             .arg(QDateTime::currentMSecsSinceEpoch() - start));
    }
    if (!ok) {
        // loadFinished(false) waits for the probe's answer; until then errorMessage() is still
        // empty.
        probeFailedLoad();
        return;
    }
    m_isOwnLoad = false;
    // The mark lives in the window object, so a document that replaces this one starts without it.
    FailedLoadProbe::markLoaded(m_browser->page());
    m_errorMessage.clear();
    // A view hidden behind a placeholder does not take the focus.
    if (m_focusPolicy == FocusPolicy::FocusOnLoad && m_browser->isVisible())
        m_browser->setFocus();
    emit loadFinished(true);
}

void KxWebViewContainer::failLoad(const QString &message)
{
    // The caller may be the probe's own signal handler, which is why dropProbe() defers the
    // deletion.
    dropProbe();
    m_loading = false;
    m_errorMessage = message;
    emit loadFinished(false);
}

void KxWebViewContainer::probeFailedLoad()
{
    // Copied now, because the view's address may have changed by the time the server answers.
    const QUrl address = url();
    m_probe = new FailedLoadProbe(address, this);
    // Connected before the start, since the probe can answer at once. A 404 emits
    // loadFinishedWithCode() first; a 200 or a 0 goes straight on to the failure.
    connect(m_probe, &FailedLoadProbe::failed, this, [this, address](int httpStatus) {
        if (httpStatus >= kFirstErrorStatus)
            emit loadFinishedWithCode(address, httpStatus);
        emit documentReplaced();
        // The query and the fragment stay out of the message: "page?id=7#top" is reported as
        // "page".
        failLoad("cannot load " + address.toString(QUrl::RemoveQuery | QUrl::RemoveFragment));
    });
    // A load that the program asked for must end in a signal. One that the page started may have
    // been a mere download, and then no loadFinished() follows.
    if (m_isOwnLoad)
        m_probe->start();
    else
        m_probe->startUnlessCancelled(m_browser->page());
}

void KxWebViewContainer::dropProbe()
{
    if (FailedLoadProbe *probe = std::exchange(m_probe, nullptr)) {
        probe->disconnect(this);
        probe->deleteLater();
    }
}

QUrl KxWebViewContainer::url() const
{
    const QUrl current = m_browser ? m_browser->url() : QUrl();
    // The view has no address before its first navigation, so the requested one stands in.
    return current.isEmpty() ? m_requestedUrl : current;
}

void KxWebViewContainer::checkDocument(QObject *context, std::function<void()> checked)
{
    // The answer can come after the context has been destroyed, so the guarded pointer is tested
    // at the time of the call.
    auto ifAlive = [context = QPointer(context), checked = std::move(checked)] {
        if (context)
            checked();
    };
    // Without a dispatcher there is no document to check, but the callback is still queued, so it
    // does not run inside this call.
    if (m_dispatcher)
        m_dispatcher->checkShownDocument(std::move(ifAlive));
    else
        QMetaObject::invokeMethod(context, std::move(ifAlive), Qt::QueuedConnection);
}

bool KxWebViewContainer::isScaled() const
{
    return m_browser && !qFuzzyCompare(m_browser->zoomFactor(), 1);
}

void KxWebViewContainer::setCookie(const QUrl &url, const QNetworkCookie &cookie)
{
    // The cookie goes into the profile's store, so it reaches every browser created with the same
    // cache folder. Without a browser the call does nothing.
    if (m_browser)
        m_browser->page()->profile()->cookieStore()->setCookie(cookie, url);
}

void KxWebViewContainer::deleteCookie(const QUrl &url, const QString &name)
{
    if (m_browser)
        m_browser->page()->profile()->cookieStore()->deleteCookie(QNetworkCookie(name.toUtf8()),
                                                                  url);
}

void KxWebViewContainer::setFocusPolicy(FocusPolicy policy)
{
    // Takes effect at the end of the next successful load; the focus does not move now.
    m_focusPolicy = policy;
}

void KxWebViewContainer::notify(Notification notification)
{
    // An explicit activation moves the focus whatever the focus policy says.
    if (notification == Notification::Activated && m_browser && m_browser->isVisible())
        m_browser->setFocus();
}

void KxWebViewContainer::setBrowserTraceInfo(TraceKind kind, qint64 msecsSinceEpoch)
{
    if (kind == TraceKind::PageCreated)
        m_traceStart = msecsSinceEpoch;
}

bool KxWebViewContainer::eventFilter(QObject *watched, QEvent *event)
{
    // The keys go to a child of the view, which is made anew with each renderer.
    if (watched == m_browser && event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);

    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // A key that the child does not accept travels on to the view, which is filtered too; skipping
    // the view keeps it from being reported twice.
    if (isKey && watched != m_browser) {
        const auto *key = static_cast<QKeyEvent *>(event);
        emit keyBoardEvent(browserModifiers(key->modifiers()), key->key(),
                           event->type() == QEvent::KeyPress ? RawKeyDown : KeyUp);
    }
    // The event is only observed, so the page still gets it.
    return false;
}
