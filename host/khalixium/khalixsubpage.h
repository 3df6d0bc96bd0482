#pragma once

#include "khalixpluginwidget.h"

class KHalixPage;
class KHalixSubPages;
class KHalixTab;
class QMenu;

/// What a tab stands for: it names its page there, and decides whether the tab may close.
class KHalixSubPage : public QObject
{
    Q_OBJECT

public:
    enum class CloseMode { Held = -1, Normal = 0 };

    explicit KHalixSubPage(KHalixSubPages *subPages);

    KHalixPage *page() const;
    KHalixPluginWidget::WidgetType pageType() const;
    /// Null while no tab shows the sub-page.
    KHalixTab *getTab();

    void setWindowTitle(const QString &title);
    /// Gives the page the keyboard.
    void activate();

    /// The user or the page wants the tab closed. False when queryCloseEvent refused.
    virtual bool close();
    /// Held says that the last close was put off and the tab stays for now.
    void setCloseMode(CloseMode mode);

    virtual void doAttachContextMenuActions(QMenu *menu);

signals:
    /// The tab is about to become current, or was clicked although it is.
    void beforeActivated();
    void subPageActived();

protected:
    /// Ignoring the event keeps the tab open. May run a modal dialog.
    virtual void queryCloseEvent(QCloseEvent *event);
};

/// The sub-pages of a page, as its Qt children. A page of this host has at most one.
class KHalixSubPages : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    KHalixSubPage *currentSubPage() const;
};
