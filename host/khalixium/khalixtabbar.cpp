#include "khalixtabbar.h"

#include "khalixtabmenu.h"

#include <QContextMenuEvent>

KHalixTab::KHalixTab(KHalixTabBar *tabBar, KHalixSubPage *subPage)
    : QObject(tabBar)
    , m_tabBar(tabBar)
    , m_subPage(subPage)
{}

bool KHalixTab::showsEditor() const
{
    return m_subPage && KHalixPluginWidget::isEditorType(m_subPage->pageType());
}

void KHalixTab::reAttachSubPage(KHalixSubPage *subPage)
{
    if (!m_allowsReAttach)
        return;
    if (subPage)
        m_subPage = subPage;
    else
        m_tabBar->removeSubPage(m_subPage);
}

void KHalixTab::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_tabBar->setTabText(m_tabBar->indexOf(this), QString(text).replace('&', "&&"));
    emit tabTitleChanged();
}

void KHalixTab::setIcon(const QIcon &icon)
{
    m_tabBar->setTabIcon(m_tabBar->indexOf(this), icon);
}

void KHalixTab::setToolTip(const QString &toolTip)
{
    m_tabBar->setTabToolTip(m_tabBar->indexOf(this), toolTip);
}

KHalixTabBar::KHalixTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setDrawBase(false);
    setElideMode(Qt::ElideRight);
    setExpanding(false);
    setMovable(true);
    setTabsClosable(true);
    setSelectionBehaviorOnRemove(SelectPreviousTab);
    connect(this, &QTabBar::tabBarClicked, this, &KHalixTabBar::announceActivation);
    connect(this, &QTabBar::tabCloseRequested, this, &KHalixTabBar::closeTab);
}

void KHalixTabBar::addSubPage(KHalixSubPage *subPage, const QString &text, const QIcon &icon)
{
    auto *tab = new KHalixTab(this, subPage);
    {
        // The first tab becomes current before it has its data.
        const QSignalBlocker blocker(this);
        setTabData(addTab(icon, {}), QVariant::fromValue(tab));
    }
    tab->setText(text);
    emit tabAddFinished(tab);
    if (count() == 1)
        emit currentChanged(0);
}

void KHalixTabBar::removeSubPage(const KHalixSubPage *subPage)
{
    KHalixTab *tab = tabOf(subPage);
    removeTab(indexOf(tab));
    delete tab;
    emit subPageRemoved();
}

KHalixTab *KHalixTabBar::tab(int index) const
{
    return tabData(index).value<KHalixTab *>();
}

KHalixTab *KHalixTabBar::currentTab() const
{
    return tab(currentIndex());
}

KHalixTab *KHalixTabBar::lastEditorTab() const
{
    for (int index = count() - 1; index >= 0; --index) {
        if (tab(index)->showsEditor())
            return tab(index);
    }
    return nullptr;
}

KHalixTab *KHalixTabBar::tabOf(const KHalixSubPage *subPage) const
{
    for (int index = 0; subPage && index < count(); ++index) {
        if (subPageAt(index) == subPage)
            return tab(index);
    }
    return nullptr;
}

int KHalixTabBar::indexOf(const KHalixTab *wanted) const
{
    for (int index = 0; index < count(); ++index) {
        if (tab(index) == wanted)
            return index;
    }
    return -1;
}

void KHalixTabBar::activateTab(int index)
{
    announceActivation(index);
    setCurrentIndex(index);
}

void KHalixTabBar::closeTab(int index)
{
    if (KHalixSubPage *subPage = subPageAt(index))
        subPage->close();
}

void KHalixTabBar::contextMenuEvent(QContextMenuEvent *event)
{
    KHalixSubPage *subPage = subPageAt(tabAt(event->pos()));
    if (!subPage)
        return;
    auto *menu = new KHalixTabMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    subPage->doAttachContextMenuActions(menu);
    menu->popup(event->globalPos());
}

KHalixSubPage *KHalixTabBar::subPageAt(int index) const
{
    const KHalixTab *found = tab(index);
    return found ? found->subPage() : nullptr;
}

void KHalixTabBar::announceActivation(int index)
{
    if (KHalixSubPage *subPage = subPageAt(index))
        emit subPage->beforeActivated();
}
