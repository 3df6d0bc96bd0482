/*
 * Posts a request and parses its reply into events that wait in m_unread for a receiver. Arriving
 * data drives readEvents(), which feeds the parser, enforces the size limit and calls deliver();
 * setReceiver() calls deliver() as well, for events that came earlier. After fail() the waiting
 * events and a final "error" can still be read, whereas close() stops delivery.
 */
#include "eventsession.h"

#include <QNetworkReply>
#include <QUuid>

namespace {

constexpr int kFirstErrorStatus = 400;

/// In bytes, as held.
qint64 sizeOf(const QVariantMap &event)
{
    // A text "abc" counts as 6 bytes; keys are not counted.
    qint64 size = 0;
    for (const QVariant &value : event)
        size += value.toString().size() * qint64(sizeof(QChar));
    return size;
}

} // namespace

EventSession::EventSession(mrvlite::KNetworkAccessManager &network, const QNetworkRequest &request,
                           const QList<QNetworkCookie> &cookies, const QByteArray &body,
                           const QObject *owner, QObject *parent)
    : QObject(parent)
    , m_owner(owner)
{
    setObjectName(QUuid::createUuid().toString(QUuid::Id128));
    network.jar()->enableAccountCookies();
    network.jar()->setCookiesFromUrl(cookies, request.url());
    m_reply = network.post(request, body);
    m_reply->setReadBufferSize(mrvlite::kPagePieceSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &EventSession::readEvents);
    connect(m_reply, &QNetworkReply::finished, this, &EventSession::onFinished);
}

EventSession::~EventSession()
{
    endStream();
}

void EventSession::setReceiver(IBexilNetWork::EventReceiver receiver)
{
    m_receiver = std::move(receiver);
    deliver();
}

void EventSession::close()
{
    setObjectName({});
    m_receiver = nullptr;
    // Now, because the manager may be on its way out with the owner.
    endStream();
    // Not deleted at once, because a receiver may call this while deliver() and readEvents() are
    // still running.
    deleteLater();
}

void EventSession::readEvents()
{
    // The body of an error reply is not parsed as events; onFinished() reports the failure.
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= kFirstErrorStatus)
        return;
    // m_reply is tested each round because a receiver called by deliver() may close the session,
    // which clears it.
    while (m_reply && m_reply->bytesAvailable() > 0) {
        for (const QVariantMap &event : m_stream.feed(m_reply->read(mrvlite::kPagePieceSize))) {
            const qint64 size = sizeOf(event);
            if (m_unreadSize + size > mrvlite::kLargestPageBody)
                return fail(QNetworkReply::UnknownContentError);
            m_unreadSize += size;
            m_unread.append(event);
        }
        // Includes the unfinished event, so a line that never ends is stopped as well.
        if (backlogSize() > mrvlite::kLargestPageBody)
            return fail(QNetworkReply::UnknownContentError);
        deliver();
    }
}

void EventSession::onFinished()
{
    if (m_reply->error() != QNetworkReply::NoError)
        fail(m_reply->error());
}

void EventSession::fail(QNetworkReply::NetworkError code)
{
    endStream();
    m_stream = {};
    m_unread.append(
        {{"event", "error"}, {"data", ""}, {"id", ""}, {"network_error_code", int(code)}});
    deliver();
}

void EventSession::endStream()
{
    if (!m_reply)
        return;
    // Comes before abort(), which emits finished() and would otherwise lead through onFinished()
    // to an unwanted error event.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
}

void EventSession::deliver()
{
    while (m_receiver && !m_unread.isEmpty()) {
        QVariantMap event = m_unread.takeFirst();
        m_unreadSize -= sizeOf(event);
        event.insert("session_id", objectName());
        // A copy, because the receiver may close the session or replace itself.
        const auto receiver = m_receiver;
        receiver(event);
    }
}
