#include "khalixbrowsersubpage.h"

#include "khalixbrowserwidget.h"

#include <QMenu>

KHalixBrowserSubPage::KHalixBrowserSubPage(KHalixSubPages *subPages,
                                           KHalixBrowserWidgetBase *browser)
    : KHalixSubPage(subPages)
    , m_browser(browser)
{
    if (!browser)
        return;
    connect(browser, &KHalixBrowserWidgetBase::titleChanged, this, &KHalixSubPage::setWindowTitle);
    connect(this, &KHalixSubPage::subPageActived, browser, &KHalixBrowserWidgetBase::activate);
}

void KHalixBrowserSubPage::doAttachContextMenuActions(QMenu *menu)
{
    if (m_showsCustomContextMenu && m_browser)
        menu->addAction(tr("Reload"), m_browser.data(), &KHalixBrowserWidgetBase::reload);
    KHalixSubPage::doAttachContextMenuActions(menu);
}
