#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantMap>

namespace os {
class MessageWindow;
}

/// Hands a presentation to the presentation AI add-on, a program that starts with the editor and is
/// reached by a window message. Lives on the GUI thread.
class KxAiPvxSummaryInvoker : public QObject
{
    Q_OBJECT

public:
    static KxAiPvxSummaryInvoker *instance();

    /// As first read in this process.
    bool isCompatible() const;
    /// What a compatible add-on adds to a page's capabilities.
    QStringList supportInterfaces() const;

    /// Opens the file, and sends the request when the add-on's window appears. Replaces a request
    /// that is still waiting, whose searches it takes over. Does nothing when the file is missing.
    void invoke(const QString &filePath, const QString &action, const QString &origin,
                const QVariantMap &reportData);

private slots:
    void onWaitForHwndTimeOut();

private:
    KxAiPvxSummaryInvoker();

    void send(os::MessageWindow &window);
    void searchAgainLater();
    void giveUp();
    void reportFail();
    void clearCompatible();
    void log(const QString &outcome, const QStringList &details = {}) const;

    /// Empty while no request waits.
    QByteArray m_lastOpenData;
    QVariantMap m_reportData;
    /// The searches that may still follow the current one.
    int m_dataTimeOutCntLeft = 0;
    /// The one chain of searches: the next is either queued or timed, never both.
    QTimer m_searchTimer;
    bool m_isSearchQueued = false;
};
