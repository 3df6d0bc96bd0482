#include "khalixcentralarea.h"

#include "khalixnoticepage.h"
#include "khalixpluginwidgetfactory.h"
#include "khalixtabbar.h"
#include "mrvlite/ui/kdrawhelper.h"
#include "mrvlite/ui/knoticewidget.h"
#include "orx/journal.h"

#include <QUrl>

KHalixCentralArea::KHalixCentralArea(KHalixTabBar *tabBar, QWidget *parent)
    : QStackedWidget(parent)
    , m_tabBar(tabBar)
    , m_emptyHint(new KNoticeWidget("halix", tr("No page is open"),
                                    tr("Open one with the buttons at the top right.")))
{
    addWidget(m_emptyHint);
    connect(tabBar, &QTabBar::currentChanged, this, &KHalixCentralArea::showCurrentPage);
}

KHalixPage *KHalixCentralArea::addPage(WidgetType type, const QString &command)
{
    KHalixPage *page = createPage(type);
    if (!page)
        return nullptr;
    adoptPage(page);
    if (!command.isEmpty())
        page->notifyCommand(command);
    return page;
}

KHalixPage *KHalixCentralArea::createPage(WidgetType type)
{
    if (KHalixPluginWidgetFactory::Item *item = KHalixPluginWidgetFactory::item(type))
        return item->create(window());
    const KHalixPageKind *kind = KHalixPageKind::of(type);
    if (!kind || !kind->standInTitle)
        return nullptr;
    return KHalixNoticePage::create(type, kind->standInTitle, tr("The suite would open this page."),
                                    window());
}

void KHalixCentralArea::addBrowserPage(const QString &url)
{
    orx::journal::action("addBrowserPage", {{"url", url}});
    auto *page = new KHalixNoticePage(WidgetType::Browser, QUrl(url).host(), url, this);
    page->offerToOpen(tr("Open in the desktop's browser"), url);
    adoptPage(page);
    setCurrentPage(page);
}

void KHalixCentralArea::adoptPage(KHalixPage *page)
{
    orx::journal::action("addPage", {{"type", int(page->type())}});
    m_pages.append(page);
    addWidget(page);
}

bool KHalixCentralArea::openTab(KHalixPage *page)
{
    if (!m_pages.contains(page))
        return false;
    if (page->initialSubPage())
        return true;

    const KHalixPageKind *kind = KHalixPageKind::of(page->type());
    m_tabBar->addSubPage(page->createSubPage(page->subPages()), page->getTitle(),
                         KDrawHelper::loadIcon(kind ? kind->iconName : "app"));
    page->load();
    return true;
}

void KHalixCentralArea::setCurrentPage(KHalixPage *page)
{
    if (openTab(page))
        m_tabBar->activateTab(m_tabBar->indexOf(m_tabBar->tabOf(page->initialSubPage())));
}

void KHalixCentralArea::removePage(KHalixPage *page)
{
    if (!m_pages.removeOne(page))
        return;
    orx::journal::action("closePage", {{"type", int(page->type())}});
    m_tabBar->removeSubPage(page->initialSubPage());
    removeWidget(page);
    page->deleteLater();
}

KHalixPage *KHalixCentralArea::currentPage() const
{
    const KHalixTab *tab = m_tabBar->currentTab();
    return tab && tab->subPage() ? tab->subPage()->page() : nullptr;
}

KHalixPage *KHalixCentralArea::pageByType(WidgetType type) const
{
    return findPage([type](const KHalixPage *page) { return page->type() == type; });
}

KHalixPage *KHalixCentralArea::tabbedPageByType(WidgetType type) const
{
    return findPage(
        [type](const KHalixPage *page) { return page->type() == type && page->initialSubPage(); });
}

KHalixPage *
KHalixCentralArea::findPage(const std::function<bool(const KHalixPage *)> &matches) const
{
    const auto found = std::find_if(m_pages.begin(), m_pages.end(), matches);
    return found == m_pages.end() ? nullptr : *found;
}

void KHalixCentralArea::showCurrentPage()
{
    KHalixPage *page = currentPage();
    setCurrentWidget(page ? page : m_emptyHint);
    if (page)
        page->pageActivated();
}
