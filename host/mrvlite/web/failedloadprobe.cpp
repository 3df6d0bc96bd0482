/*
 * Finds the HTTP status behind a failed load by asking the server again, and reports it through
 * failed(). startUnlessCancelled() first looks for the mark that markLoaded() left in the
 * document, and goes on to start() only when it is absent. A server that rejects HEAD with 405 or
 * 501 is asked once more with GET.
 */
#include "failedloadprobe.h"

#include <QNetworkReply>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

constexpr int kStatusTimeoutMs = 5000;
constexpr int kMethodNotAllowed = 405;
constexpr int kNotImplemented = 501;

/// The page's own scripts can neither see nor set the mark.
constexpr quint32 kMarkWorld = QWebEngineScript::ApplicationWorld;

} // namespace

FailedLoadProbe::FailedLoadProbe(QUrl url, QObject *parent)
    : QObject(parent)
    , m_url(std::move(url))
{
    m_network.setTransferTimeout(kStatusTimeoutMs);
}

void FailedLoadProbe::start()
{
    // This covers https too. For another scheme failed(0) is emitted before start() returns, so
    // the receiver has to be connected by then.
    if (m_url.scheme().startsWith("http"))
        askForStatus(/*headOnly=*/true);
    else
        emit failed(0);
}

void FailedLoadProbe::startUnlessCancelled(QWebEnginePage *page)
{
    const auto onAnswer = [self = QPointer(this)](const QVariant &isMarked) {
        // Queued, because a page that dies answers from its destructor.
        if (self && !isMarked.toBool())
            QMetaObject::invokeMethod(self, &FailedLoadProbe::start, Qt::QueuedConnection);
    };
    page->runJavaScript("window.hasLoaded === true", kMarkWorld, onAnswer);
}

void FailedLoadProbe::markLoaded(QWebEnginePage *page)
{
    page->runJavaScript("window.hasLoaded = true", kMarkWorld);
}

void FailedLoadProbe::askForStatus(bool headOnly)
{
    const QNetworkRequest request(m_url);
    QNetworkReply *reply = headOnly ? m_network.head(request) : m_network.get(request);
    const auto onStatus = [this, reply, headOnly] {
        // Both signals below lead here, and one reply can send both; disconnecting first keeps it
        // to one answer.
        reply->disconnect(this);
        reply->deleteLater();
        // Without a response, as after a timeout, the attribute is invalid and toInt() gives 0.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (headOnly && (status == kMethodNotAllowed || status == kNotImplemented))
            askForStatus(/*headOnly=*/false);
        else
            emit failed(status);
    };
    // The headers are enough, so a GET does not wait for its body; finished covers a request that
    // got no headers.
    connect(reply, &QNetworkReply::metaDataChanged, this, onStatus);
    connect(reply, &QNetworkReply::finished, this, onStatus);
}
