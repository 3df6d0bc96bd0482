#pragma once

#include "khalixsubpage.h"

#include <QPointer>
#include <QTabBar>

class KHalixTabBar;

/// One tab; a child of its tab bar for as long as it is shown there.
class KHalixTab : public QObject
{
    Q_OBJECT

public:
    KHalixTab(KHalixTabBar *tabBar, KHalixSubPage *subPage);

    KHalixSubPage *subPage() const { return m_subPage; }
    bool showsEditor() const;

    void setAllowReAttachSubwindow(bool allow) { m_allowsReAttach = allow; }
    /// Has the tab stand for another sub-page, if that is allowed. With none the tab is deleted.
    void reAttachSubPage(KHalixSubPage *subPage);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setIcon(const QIcon &icon);
    void setToolTip(const QString &toolTip);

signals:
    void tabTitleChanged();

private:
    KHalixTabBar *m_tabBar;
    QPointer<KHalixSubPage> m_subPage;
    QString m_text;
    bool m_allowsReAttach = false;
};

class KHalixTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit KHalixTabBar(QWidget *parent);

    void addSubPage(KHalixSubPage *subPage, const QString &text, const QIcon &icon);
    void removeSubPage(const KHalixSubPage *subPage);

    /// Each null, or -1, when there is no such tab.
    KHalixTab *tab(int index) const;
    KHalixTab *currentTab() const;
    KHalixTab *lastEditorTab() const;
    KHalixTab *tabOf(const KHalixSubPage *subPage) const;
    int indexOf(const KHalixTab *tab) const;

    /// As when the user picks the tab.
    void activateTab(int index);
    /// As when the user closes the tab: its sub-page may refuse.
    void closeTab(int index);

signals:
    void tabAddFinished(KHalixTab *tab);
    void subPageRemoved();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    KHalixSubPage *subPageAt(int index) const;
    void announceActivation(int index);
};
