#pragma once

#include <QNetworkAccessManager>
#include <QUrl>

class QWebEnginePage;

/// Finds out what Qt WebEngine does not tell about a load that it reports as failed.
class FailedLoadProbe : public QObject
{
    Q_OBJECT

public:
    FailedLoadProbe(QUrl url, QObject *parent);

    /// Asks the server for the status, and then emits failed().
    void start();
    /// The same, unless the page still shows a loaded document: then the link was a download, say,
    /// or another overtook it, and nothing is emitted.
    void startUnlessCancelled(QWebEnginePage *page);

    /// Call when a load has succeeded, so that a probe can recognise the document.
    static void markLoaded(QWebEnginePage *page);

signals:
    /// The status is what the server says when it is asked again, or 0.
    void failed(int httpStatus);

private:
    void askForStatus(bool headOnly);

    QUrl m_url;
    QNetworkAccessManager m_network;
};
