#pragma once

#include "eventstream.h"
#include "interfaces.h"
#include "mrvlite/net/knetworkaccessmanager.h"

/// One stream of server-sent events, which it keeps until somebody reads them. Its object name is
/// the session's id. Destroying it ends the stream.
class EventSession : public QObject
{
    Q_OBJECT

public:
    EventSession(const QNetworkRequest &request, const QList<QNetworkCookie> &cookies,
                 const QByteArray &body, QObject *parent);
    ~EventSession() override;

    void setReceiver(IBexilNetWork::EventReceiver receiver);
    /// Delivers nothing more and deletes itself; a receiver may call this.
    void close();

private:
    void readEvents();
    void onFinished();
    void deliver();

    /// Its own, because a manager keeps only six connections to a host and streams stay open.
    mrvlite::KNetworkAccessManager m_network;
    QNetworkReply *m_reply;
    EventStream m_stream;
    QList<QVariantMap> m_unread;
    IBexilNetWork::EventReceiver m_receiver;
};
