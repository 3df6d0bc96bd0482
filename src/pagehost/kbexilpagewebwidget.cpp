#include "kbexilpagewebwidget.h"

#include "common/pageutils.h"
#include "companions/khalixcefpreload/exports.h"
#include "khalixbexilpage.h"
#include "mrvlite/util/kxloggerlite.h"
#include "preloadcontainerlib.h"

#include <QStackedLayout>

using khalixcefpreload::kStorePoolKey;

namespace {

constexpr char kAppId[] = "kbexilpage";

} // namespace

KBexilPageWebWidget::KBexilPageWebWidget(KHalixBexilPage *page, QString url)
    : KBexilCommonWebWidget(page, kAppId, int(KHalixPage::WidgetType::Unknown))
    , m_page(page)
    , m_url(std::move(url))
{}

KBexilPageWebWidget::~KBexilPageWebWidget()
{
    if (!m_pooled || !cefPreloadLib().RecoveryContainer(kStorePoolKey, container()))
        return;
    setContainer(nullptr);
    if (jsApi())
        jsApi()->disconnect();
}

void KBexilPageWebWidget::createWebView(WebViewType type)
{
    setContainer(cefPreloadLib().GetAvailablePreloadHalixContainer(kStorePoolKey));
    if (!container()) {
        KBexilCommonWebWidget::createWebView(type);
        return;
    }

    m_pooled = true;
    container()->setWebViewParent(this);
    KxLoggerLite::writeInfo(kAppId, "kbexilpage use preload webview");
    applyFocusPolicy();
    if (QWidget *view = container()->webView()) {
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->resize(size());
        stackedLayout()->addWidget(view);
    }
    initWebView();
}

mrvlite::KxCommonJsApi *KBexilPageWebWidget::initJsObject()
{
    QObject *api = m_pooled ? container()->findChild<mrvlite::KxCommonJsApi *>() : nullptr;
    if (api)
        m_page->onConnectingApi(&api);
    else
        m_page->onCreatingApi(container(), &api);
    return qobject_cast<mrvlite::KxCommonJsApi *>(api);
}

void KBexilPageWebWidget::loadWebView()
{
    if (!m_pooled) {
        KBexilCommonWebWidget::loadWebView();
        return;
    }
    emit container()->browserCreated();
    if (showsReadyStore()) {
        emit container()->loadFinished(true);
        m_page->onWebLoadFinished();
    } else {
        container()->load(getUrl());
    }
}

bool KBexilPageWebWidget::showsReadyStore() const
{
    const QUrl target(getUrl());
    const QUrl shown = container()->url();
    // A page whose renderer has died since is not ready, whatever it once said.
    return shown.scheme() == target.scheme() && shown.host() == target.host()
           && shown.path() == target.path() && jsApi() && jsApi()->property("isPageReady").toBool()
           && container()->errorMessage().isEmpty();
}

void KBexilPageWebWidget::onBrowserCreated()
{
    if (const KxWebViewContainer *browser = container()) {
        initInjectJsObject();
        connect(browser, &KxWebViewContainer::keyBoardEvent, this,
                &KBexilPageWebWidget::onKeyBoardEvent);
        connect(browser, &KxWebViewContainer::loadFinished, m_page,
                &KHalixBexilPage::onLoadFinished);
        connect(browser, &KxWebViewContainer::documentReplaced, m_page,
                &KHalixBexilPage::onDocumentReplaced);
        connect(browser, &KxWebViewContainer::faviconChange, m_page,
                &KHalixBexilPage::onFaviconChange);
        connect(this, &KBexilPageWebWidget::cefKeyEvent, m_page, &KHalixBexilPage::onCefKeyEvent,
                Qt::DirectConnection);
    }
    KBexilCommonWebWidget::onBrowserCreated();
}

QString KBexilPageWebWidget::answerOf(const QString &method) const
{
    KxWebViewJSContext context;
    if (jsApi())
        jsApi()->handleMethod(method, context);
    return context.resultText();
}

KBexilPageWebWidget::InjectedValues KBexilPageWebWidget::getPreProcessingData() const
{
    const QString data = "window.__PRE_PROCESSING_DATA__";
    return {{data, "{}"},
            {data + ".getAppInfo", answerOf("common.qlxoffice.getAppInfo")},
            {data + ".querySupportInterface", answerOf("querySupportInterface")}};
}

void KBexilPageWebWidget::initInjectJsObject()
{
    inject(m_url, getPreProcessingData());
}

void KBexilPageWebWidget::onKeyBoardEvent(int modifiers, int key, int type)
{
    using Browser = KxWebViewContainer;
    const int held = modifiers & ~Browser::KeypadKey;
    const bool keyDown = type == Browser::RawKeyDown;
    bool handled = false;
    if (held == Browser::ControlKey) {
        emit cefKeyEvent(Qt::ControlModifier, key, keyDown, handled);
    } else if (held == (Browser::ControlKey | Browser::AltKey) && key == Qt::Key_A
               && (keyDown || type == Browser::KeyUp) && isSupportCtrlAltAKey()) {
        emit cefKeyEvent(Qt::ControlModifier | Qt::AltModifier, key, keyDown, handled);
    }
}

void KBexilPageWebWidget::loadErrorPage()
{
    m_page->loadErrorPage();
}
