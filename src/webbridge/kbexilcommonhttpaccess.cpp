#include "kbexilcommonhttpaccess.h"

#include "inflate.h"

#include <QDateTime>

namespace {

/// A body that does not inflate stays as it came.
QByteArray readBody(QNetworkReply &reply)
{
    const QByteArray body = reply.isReadable() ? reply.readAll() : QByteArray();
    const QByteArray encoding = reply.rawHeader("content-encoding").toLower();
    if (encoding == "deflate")
        return inflateDeflateBody(body).value_or(body);
    if (encoding == "gzip")
        return inflateGzipBody(body).value_or(body);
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
    m_body = readBody(*m_reply);
    finish();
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
