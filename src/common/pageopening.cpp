/*
 * Opens pages in a main window, builds the texts that go with them and places their tabs.
 * addCurrentPage creates a page and passes it to showNewPage; moveTabBehind finds the caller's tab
 * through tabOfPage.
 */
#include "pageopening.h"

#include "khalixium/khalixapplication.h"
#include "khalixium/khalixcentralarea.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixtabbar.h"
#include "mrvlite/util/ancestors.h"
#include "pageutils.h"

QString buildQuery(const QVariantMap &map)
{
    QStringList items;
    // A QVariantMap iterates in key order, so b=2 and a=1 give "a=1&b=2" however they were
    // inserted.
    for (auto it = map.begin(); it != map.end(); ++it)
        items.append(it.key() + '=' + it->toString());
    return items.join('&');
}

QString pageFromCommand(const QString &query)
{
    return "pageFrom=" + hexFromText(query);
}

void showNewPage(KHalixMainWindow *window, KHalixPage *page)
{
    // The page is made current before its document is created; both pointers must be valid here.
    window->centralArea()->setCurrentPage(page);
    page->newDocument();
}

KHalixPage *addCurrentPage(KHalixMainWindow *window, KHalixPage::WidgetType type,
                           const QString &command)
{
    KHalixPage *page = window ? window->centralArea()->addPage(type, command) : nullptr;
    if (page)
        showNewPage(window, page);
    return page;
}

KHalixTab *tabOfPage(const KHalixPage *page)
{
    KHalixSubPage *subPage = page ? page->subPages()->currentSubPage() : nullptr;
    return subPage ? subPage->getTab() : nullptr;
}

void moveTabBehind(const KHalixTab *tab, QObject *caller)
{
    const KHalixTab *callerTab = tabOfPage(mrvlite::findAncestor<KHalixPage>(caller));
    if (!tab || !callerTab)
        return;
    KHalixTabBar *tabBar = KHalixApplication::findRelativeHalixMainWindow(caller)->tabBar();
    // With the caller at 2, a tab from 5 goes to 3. A tab from 0 goes to 2, as the caller's has
    // moved to 1.
    const int from = tabBar->indexOf(tab);
    const int callerIndex = tabBar->indexOf(callerTab);
    // A tab that comes from the left lets the caller's move up by one.
    if (from >= 0)
        tabBar->moveTab(from, from > callerIndex ? callerIndex + 1 : callerIndex);
}
