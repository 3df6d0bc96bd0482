#include "khalixbrowserwidget.h"

#include "mrvlite/web/kxwebviewcontainer.h"

#include <QVBoxLayout>

KHalixBrowserWidgetBase::KHalixBrowserWidgetBase(QWidget *parent)
    : QWidget(parent)
{
    (new QVBoxLayout(this))->setContentsMargins({});
}

KHalixBrowserWidgetBase::~KHalixBrowserWidgetBase()
{
    delete m_container;
}

void KHalixBrowserWidgetBase::load(const QString &url, const QString &cachePath)
{
    if (!m_container) {
        m_container = new KxWebViewContainer(this);
        layout()->addWidget(m_container->webView());
        connect(m_container, &KxWebViewContainer::titleChanged, this,
                &KHalixBrowserWidgetBase::onDocumentTitleChanged);
        emit containerCreated(m_container);
    }
    m_container->createBrowser(url, cachePath);
}

void KHalixBrowserWidgetBase::reload()
{
    if (m_container)
        m_container->reload(true);
}

void KHalixBrowserWidgetBase::activate()
{
    if (m_container)
        m_container->notify(KxWebViewContainer::Notification::Activated);
}

void KHalixBrowserWidgetBase::followDocumentTitle()
{
    m_followsDocumentTitle = true;
    announceTitle();
}

void KHalixBrowserWidgetBase::onDocumentTitleChanged(const QString &title)
{
    // The browser names a document without a title by its address.
    const QUrl url = m_container->url();
    if (title.startsWith(url.host()) || title.startsWith(url.scheme() + "://"))
        return;
    m_documentTitle = title;
    announceTitle();
}

void KHalixBrowserWidgetBase::announceTitle()
{
    if (m_followsDocumentTitle && !m_documentTitle.isEmpty())
        emit titleChanged(m_documentTitle);
}
