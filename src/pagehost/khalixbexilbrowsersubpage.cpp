#include "khalixbexilbrowsersubpage.h"

#include "khalixbexilpage.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixtabbar.h"
#include "khalixium/khalixtabmenu.h"

bool KHalixBexilBrowserSubPage::close()
{
    if (!isCloseHeld())
        return KHalixSubPage::close();
    setCloseMode(CloseMode::Held);
    emit doClosePage();
    return true;
}

bool KHalixBexilBrowserSubPage::isCloseHeld()
{
    const auto *storePage = qobject_cast<KHalixBexilPage *>(page());
    const KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    const KHalixTab *currentTab = window ? window->tabBar()->currentTab() : nullptr;
    // The template page runs the same web application, which hears that it may detain the close.
    const auto isStorePage = [](const KHalixSubPage *subPage) {
        return subPage
               && (subPage->pageType() == KHalixPage::WidgetType::Store
                   || subPage->pageType() == KHalixPage::WidgetType::Template);
    };
    return storePage && storePage->isCloseDetained() && currentTab
           && isStorePage(currentTab->subPage());
}

void KHalixBexilBrowserSubPage::doAttachContextMenuActions(QMenu *menu)
{
    auto *tabMenu = qobject_cast<KHalixTabMenu *>(menu);
    if (tabMenu && pageType() == KHalixPage::WidgetType::Store)
        new KHalixBexilTabMenuProxy(tabMenu, this);
    else if (tabMenu)
        KHalixSubPage::doAttachContextMenuActions(menu);
}
