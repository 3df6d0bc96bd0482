#include "khalixbrowserpage.h"

#include "khalixbrowserwidget.h"
#include "khalixsubpage.h"
#include "mrvlite/bridge/kxcommonjsapi.h"
#include "mrvlite/web/kxwebviewcontainer.h"

#include <QStackedLayout>

KHalixBrowserPageBase::KHalixBrowserPageBase(QWidget *parent, const QString &name)
    : KHalixAppPage(parent)
    , m_stack(new QStackedLayout(this))
    , m_browser(new KHalixBrowserWidgetBase(this))
{
    setObjectName(name);
    m_stack->addWidget(m_browser);
    connect(m_browser, &KHalixBrowserWidgetBase::containerCreated, this,
            &KHalixBrowserPageBase::onContainerCreated);
}

void KHalixBrowserPageBase::load()
{
    if (KHalixSubPage *subPage = initialSubPage())
        subPage->setWindowTitle(windowTitle());
    attachBrowserWidget(m_browser);
}

void KHalixBrowserPageBase::onContainerCreated(KxWebViewContainer *container)
{
    QObject *api = nullptr;
    onCreatingApi(container, &api);
    container->setJsObject(qobject_cast<KxWebViewAsynJSObject *>(api));
    onWebviewCreated(container);
}

void KHalixBrowserPageBase::onWebviewCreated(KxWebViewContainer *container)
{
    connect(container, &KxWebViewContainer::loadFinished, this,
            &KHalixBrowserPageBase::onLoadFinished);
    if (auto *api = qobject_cast<mrvlite::KxCommonJsApi *>(container->jsObject())) {
        connect(container, &KxWebViewContainer::linkClicked, api,
                [api](const QUrl &url) { emit api->openHalixBrowser(url.toString()); });
    }
}

void KHalixBrowserPageBase::onLoadFinished(bool ok)
{
    if (!ok && m_placeholder)
        m_stack->setCurrentWidget(m_placeholder);
}

void KHalixBrowserPageBase::onReload()
{
    m_browser->reload();
}

void KHalixBrowserPageBase::setPlaceholder(QWidget *placeholder)
{
    m_placeholder = placeholder;
    m_stack->addWidget(placeholder);
    m_stack->setCurrentWidget(placeholder);
}

void KHalixBrowserPageBase::showBrowserWidget()
{
    m_stack->setCurrentWidget(m_browser);
}
