/*
 * Hosts a browser container in a stacked layout and turns its signals into virtual calls that
 * subclasses override. init() fixes the order: waiting widget, container, signal connections, JS
 * interface, and the load last, so that no signal of the first load is missed. A single-shot timer
 * runs from each requested load to its end and reports a slow one to a slot found by name.
 */
#include "kxcommonwebwidget.h"

#include "mrvlite/util/kxloggerlite.h"
#include "orx/settings.h"

#include <QMetaMethod>
#include <QStackedLayout>

namespace mrvlite {

KxCommonWebWidget::KxCommonWebWidget(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QStackedLayout(this))
{
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(configuredLoadTimeout());
}

KxCommonWebWidget::~KxCommonWebWidget()
{
    // Deleted here, while the timer and the other members that its signals reach still exist. The
    // pointer is null if the container has already gone, and then this does nothing.
    delete m_container;
}

int KxCommonWebWidget::configuredLoadTimeout()
{
    constexpr int kDefaultMs = 20000;
    const int configured = orx::kcc::flushRead("qlxoffice/plugins/webwidget/timeout").toInt();
    // A missing, non-numeric, zero or negative setting gives 20000; "1500" gives 1500.
    return configured > 0 ? configured : kDefaultMs;
}

void KxCommonWebWidget::init(const QString &url, const QString &appId)
{
    setObjectName(appId);
    m_url = url;
    // QStackedLayout makes the first widget added the current one, so a waiting widget covers the
    // view that createWebView() adds after it. Without one the view itself is current.
    if (QWidget *waitingWidget = createWaitingWidget())
        m_layout->addWidget(waitingWidget);
    createWebView(webviewType());
    loadWebView();
}

void KxCommonWebWidget::reload(const QString &url, const QString &moduleName)
{
    // The module name matters only here, where init() makes it the object name; an existing
    // container just loads the new address.
    if (!m_container) {
        init(url, moduleName);
        return;
    }
    m_url = url;
    m_container->load(url);
}

void KxCommonWebWidget::onBrowserException(int code)
{
    KxLoggerLite::writeError(
        "KxCommonWebWidget",
        QString("[%1] browser exception %2").arg(objectName(), QString::number(code)));
}

KxCommonWebWidget::WebViewType KxCommonWebWidget::webviewType() const
{
    return WebViewType::Chromium;
}

QString KxCommonWebWidget::getErrorPage() const
{
    return "qrc:/mrvlite/error.html";
}

QWidget *KxCommonWebWidget::createWaitingWidget()
{
    return nullptr;
}

void KxCommonWebWidget::createWebView(WebViewType /*type*/)
{
    m_container = new KxWebViewContainer(this);
    m_layout->addWidget(m_container->webView());
    initWebView();
}

void KxCommonWebWidget::initWebView()
{
    connectContainer();
    // The container is set and connected by now, so an override can build its interface on
    // container().
    m_jsApi = initJsObject();
    m_container->setJsObject(m_jsApi);
    if (!m_jsApi)
        return;
    connectByName(m_jsApi, "webScriptReady()", "onScriptReady()");
    connect(m_container, &KxWebViewContainer::linkClicked, this, [this](const QUrl &url) {
        // The interface may have been deleted since the connection was made; the guarded pointer
        // is then null and the link is dropped.
        if (m_jsApi)
            emit m_jsApi->openHalixBrowser(url.toString());
    });
}

void KxCommonWebWidget::connectContainer()
{
    using Container = KxWebViewContainer;
    using Widget = KxCommonWebWidget;
    connect(m_container, &Container::browserCreated, this, &Widget::onBrowserCreated);
    connect(m_container, &Container::browserException, this, &Widget::onBrowserException);
    connect(m_container, &Container::loadFinishedWithCode, this, &Widget::onLoadedFinishedWithCode);
    connect(m_container, &Container::renderProcessTerminated, this,
            &Widget::onCefRenderProcAbnormalTerminate);

    connect(m_container, &Container::loadRequested, &m_loadTimer, qOverload<>(&QTimer::start));
    // Slots run in the order of connection, so the timer stops before onLoadedFinished(). The
    // other way round, a handler that starts a new load would have its fresh timer stopped.
    connect(m_container, &Container::loadFinished, &m_loadTimer, &QTimer::stop);
    connect(m_container, &Container::loadFinished, this, &Widget::onLoadedFinished);
    connectByName(&m_loadTimer, "timeout()", "onLoadedTimeout()");
}

void KxCommonWebWidget::connectByName(QObject *sender, const char *signal, const char *slot)
{
    // Looks both methods up in the run-time types, which is how a slot declared only in a subclass
    // is found; that works once the subclass is constructed, not from this class's constructor. An
    // unknown name gives index -1 and an invalid method, and no connection is made.
    // UniqueConnection keeps a repeated call from making the slot run twice.
    const QMetaObject *senderType = sender->metaObject();
    const QMetaMethod from = senderType->method(senderType->indexOfSignal(signal));
    const QMetaMethod to = metaObject()->method(metaObject()->indexOfSlot(slot));
    if (from.isValid() && to.isValid())
        connect(sender, from, this, to, Qt::UniqueConnection);
}

void KxCommonWebWidget::loadWebView()
{
    if (m_container)
        m_container->createBrowser(m_url);
}

bool KxCommonWebWidget::takeFocus() const
{
    return focusPolicy() != Qt::NoFocus;
}

} // namespace mrvlite
