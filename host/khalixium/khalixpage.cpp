#include "khalixpage.h"

#include "kcommonevent.h"
#include "khalixapplication.h"
#include "khalixcentralarea.h"
#include "khalixmainwindow.h"
#include "khalixsubpage.h"

KHalixPage::KHalixPage(QWidget *parent)
    : KHalixPluginWidget(parent)
    , m_subPages(new KHalixSubPages(this))
{}

KHalixSubPage *KHalixPage::createSubPage(KHalixSubPages *subPages)
{
    return new KHalixSubPage(subPages);
}

void KHalixPage::pageActivated()
{
    if (KHalixSubPage *subPage = initialSubPage())
        emit subPage->subPageActived();
}

bool KHalixPage::openFiles(const QStringList &files, const QVariantList &values,
                           ProxyStrategy strategy, KHalixSubPage *subPage,
                           const QVariantMap &options)
{
    return newDocument(files.value(0), values, strategy, subPage, options);
}

bool KHalixPage::newDocument(const QString & /*name*/, const QVariantList & /*values*/,
                             ProxyStrategy /*strategy*/, KHalixSubPage * /*subPage*/,
                             const QVariantMap & /*options*/)
{
    KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    return window && window->centralArea()->openTab(this);
}

KHalixSubPage *KHalixPage::initialSubPage() const
{
    return m_subPages->currentSubPage();
}

void KHalixPage::closeEvent(QCloseEvent * /*event*/)
{
    if (KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this))
        window->centralArea()->removePage(this);
}

void KHalixPage::customEvent(QEvent *event)
{
    if (event->type() == KCommonEvent::kType)
        close();
}
