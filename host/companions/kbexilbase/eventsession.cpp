#include "eventsession.h"

#include <QNetworkReply>
#include <QUuid>

namespace {

constexpr int kFirstErrorStatus = 400;

} // namespace

EventSession::EventSession(const QNetworkRequest &request, const QList<QNetworkCookie> &cookies,
                           const QByteArray &body, QObject *parent)
    : QObject(parent)
{
    setObjectName(QUuid::createUuid().toString(QUuid::Id128));
    m_network.jar()->enableAccountCookies();
    m_network.jar()->setCookiesFromUrl(cookies, request.url());
    m_reply = m_network.post(request, body);
    connect(m_reply, &QNetworkReply::readyRead, this, &EventSession::readEvents);
    connect(m_reply, &QNetworkReply::finished, this, &EventSession::onFinished);
}

EventSession::~EventSession()
{
    m_reply->disconnect(this);
    m_reply->abort();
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
    deleteLater();
}

void EventSession::readEvents()
{
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= kFirstErrorStatus)
        return;
    m_unread += m_stream.feed(m_reply->readAll());
    deliver();
}

void EventSession::onFinished()
{
    if (m_reply->error() == QNetworkReply::NoError)
        return;
    m_unread.append({{"event", "error"},
                     {"data", ""},
                     {"id", ""},
                     {"network_error_code", int(m_reply->error())}});
    deliver();
}

void EventSession::deliver()
{
    while (m_receiver && !m_unread.isEmpty()) {
        QVariantMap event = m_unread.takeFirst();
        event.insert("session_id", objectName());
        // A copy, because the receiver may close the session or replace itself.
        const auto receiver = m_receiver;
        receiver(event);
    }
}
