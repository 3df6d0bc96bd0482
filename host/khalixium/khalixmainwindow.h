#pragma once

#include <QWidget>

#include <functional>

class KHalixCentralArea;
class KHalixTabBar;
class QHBoxLayout;

/// A window of the shell: a header with the tabs, and the central area below it.
class KHalixMainWindow : public QWidget
{
    Q_OBJECT

public:
    KHalixMainWindow();
    ~KHalixMainWindow() override;

    KHalixTabBar *tabBar() const { return m_tabBar; }
    KHalixCentralArea *centralArea() const { return m_centralArea; }

    void addHeaderButton(const QString &iconName, const QString &text,
                         const std::function<void()> &onClicked);
    void showToFront();

    /// Opens each file as a document.
    void notifyOpenFiles(const QStringList &files);
    /// Makes a new document from each template.
    void notifyNewFiles(const QStringList &files);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addDocumentTab(const QString &path, const QString &text);

    QHBoxLayout *m_header;
    KHalixTabBar *m_tabBar;
    KHalixCentralArea *m_centralArea;
};
