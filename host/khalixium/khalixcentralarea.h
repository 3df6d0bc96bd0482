#pragma once

#include "khalixpage.h"

#include <QStackedWidget>

class KHalixTabBar;

/// The pages of a main window, of which the current tab's is shown.
class KHalixCentralArea : public QStackedWidget
{
    Q_OBJECT

public:
    using WidgetType = KHalixPluginWidget::WidgetType;

    KHalixCentralArea(KHalixTabBar *tabBar, QWidget *parent);

    /// A new page that has heard `command` but has no tab yet; null for a type that nobody
    /// provides.
    KHalixPage *addPage(WidgetType type, const QString &command = {});
    /// Adds a page for a web link and makes it current.
    void addBrowserPage(const QString &url);
    /// Takes over a page that the host made itself.
    void adoptPage(KHalixPage *page);

    /// Gives the page its sub-page and tab and loads it, once. False for a page that is not here.
    bool openTab(KHalixPage *page);
    /// Opens the page's tab and makes it the current one.
    void setCurrentPage(KHalixPage *page);
    /// Takes the page and its tab away at once and deletes the page later.
    void removePage(KHalixPage *page);

    int pageCount() const { return m_pages.size(); }
    /// Each null when there is no such page.
    KHalixPage *pageAt(int index) const { return m_pages.value(index); }
    KHalixPage *currentPage() const;
    /// The oldest page of that type.
    KHalixPage *pageByType(WidgetType type) const;
    /// The oldest page of that type that has a tab.
    KHalixPage *tabbedPageByType(WidgetType type) const;

private:
    KHalixPage *findPage(const std::function<bool(const KHalixPage *)> &matches) const;
    KHalixPage *createPage(WidgetType type);
    void showCurrentPage();

    KHalixTabBar *m_tabBar;
    QWidget *m_emptyHint;
    QList<KHalixPage *> m_pages;
};
