#pragma once

#include "khalixpluginwidget.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class KHalixCentralArea;
class KHalixTab;
class KHalixTabBar;
class QHBoxLayout;

/// A window of the shell: a header with the tabs, and the central area below it.
class KHalixMainWindow : public QWidget
{
    Q_OBJECT

public:
    /// Whether documents share a window with the pages: "qlxoffice/headerBarType" in the
    /// configuration centre.
    enum class HeaderBarType { AllInOne = 0, SeparateDocuments = 1 };

    KHalixMainWindow();
    ~KHalixMainWindow() override;

    KHalixTabBar *tabBar() const { return m_tabBar; }
    KHalixCentralArea *centralArea() const { return m_centralArea; }

    /// A button at the top right that goes to the oldest tab of that type, as a second click on
    /// it must not add a tab like the first; only when there is none does it call `open`.
    void addHeaderButton(const QString &iconName, const QString &text,
                         KHalixPluginWidget::WidgetType type, const std::function<void()> &open);
    void showToFront();
    /// Tells the user, over the top of the window for a moment, what could not be done.
    void showProblem(const QString &words);

    HeaderBarType headerbarType() const;
    /// Whether one of this window's tabs is that document.
    bool isRunProcess(const QString &path) const;
    /// The window that is kept for documents, brought to the front.
    static KHalixMainWindow *findOrCreateMainWindow();

    /// Opens each file as a document.
    void notifyOpenFiles(const QStringList &files);
    /// Makes a new document from each template.
    void notifyNewFiles(const QStringList &files);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    /// Asks each tab in turn, as its × does, and closes once the last has gone. A second close
    /// of the window closes the tab that is asked now as a second click on its × does; a tab
    /// that opens meanwhile ends the round.
    void closeEvent(QCloseEvent *event) override;

private:
    void addDocumentTab(const QString &path, const QString &text);
    void closeTabsInTurn();

    QHBoxLayout *m_header;
    KHalixTabBar *m_tabBar;
    KHalixCentralArea *m_centralArea;
    bool m_closingTabs = false;
    /// The tab of the round that has not closed yet: its page holds it, or is asked first.
    QPointer<KHalixTab> m_askedTab;
};
