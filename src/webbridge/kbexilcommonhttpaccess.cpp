#include "kbexilcommonhttpaccess.h"

#include "inflate.h"

#include <QDateTime>

namespace {

/// Nothing for a body that is too large, or that does not inflate whole.
std::optional<QByteArray> readBody(QNetworkReply &reply)
{
    const QByteArray body = reply.isReadable() ? reply.read(kLargestBody + 1) : QByteArray();
    if (body.size() > kLargestBody)
        return std::nullopt;
    const QByteArray encoding = reply.rawHeader("content-encoding").toLower();
    if (encoding == "deflate")
        return inflateDeflateBody(body);
    if (encoding == "gzip")
        return inflateGzipBody(body);
    return body;
}

} // namespace

KBexilCommonHttpAccess::KBexilCommonHttpAccess(QNetworkReply *reply, QString callback, QString type,
                                               int timeoutMs, QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_callback(std::move(callback))
    , m_type(std::move(type))
    , m_startMs(QDateTime::currentMSecsSinceEpoch())
{
    connect(reply, &QNetworkReply::finished, this, &KBexilCommonHttpAccess::onDone);
    connect(reply, &QNetworkReply::errorOccurred, this, &KBexilCommonHttpAccess::onError);
    connect(reply, &QNetworkReply::downloadProgress, this, &KBexilCommonHttpAccess::onProgress);
    connect(&m_timer, &QTimer::timeout, this, &KBexilCommonHttpAccess::onTimeout);
    m_clock.start();
    // A coarse timer may fire early.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.start(timeoutMs);
}

KBexilCommonHttpAccess::~KBexilCommonHttpAccess()
{
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    if (m_reply->isRunning())
        m_reply->abort();
    m_reply->deleteLater();
}

void KBexilCommonHttpAccess::onDone()
{
    if (const std::optional<QByteArray> body = readBody(*m_reply))
        m_body = *body;
    else
        refuseBody();
    finish();
}

void KBexilCommonHttpAccess::onProgress(qint64 received, qint64 total)
{
    // Refused as soon as it is known, so that it is never held whole.
    if (std::max(received, total) <= kLargestBody)
        return;
    refuseBody();
    finish();
}

void KBexilCommonHttpAccess::refuseBody()
{
    m_body.clear();
    if (!std::exchange(m_hasError, true))
        m_errorCode = QNetworkReply::UnknownContentError;
}

void KBexilCommonHttpAccess::onError(QNetworkReply::NetworkError code)
{
    m_hasError = true;
    m_errorCode = code;
    onDone();
}

void KBexilCommonHttpAccess::onTimeout()
{
    m_timedOut = true;
    m_errorCode = QNetworkReply::TimeoutError;
    finish();
}

void KBexilCommonHttpAccess::finish()
{
    m_timer.stop();
    if (m_reply)
        m_reply->disconnect(this);
    m_elapsedMs = m_clock.elapsed();
    emit done(this);
}

void KHttpAccessSSEventsAccess::onSSEEvent()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    const QLatin1String prefix("data:");
    QStringList events;
    while (reply && reply->canReadLine()) {
        if (const QString line = reply->readLine(); line.startsWith(prefix))
            events.append(line.mid(prefix.size()).trimmed());
    }
    if (!events.isEmpty())
        emit ssEvent(events);
}
