#pragma once

#include "eventstream.h"
#include "interfaces.h"
#include "mrvlite/net/knetworkaccessmanager.h"

#include <QNetworkReply>
#include <QPointer>

/// One stream of server-sent events, which it keeps until somebody reads them, up to
/// mrvlite::kLargestPageBody bytes. Its object name is the session's id. Destroying it ends the
/// stream.
class EventSession : public QObject
{
    Q_OBJECT

public:
    /// Through the owner's manager, which keeps six connections to a host: hence a few sessions
    /// for each owner.
    EventSession(mrvlite::KNetworkAccessManager &network, const QNetworkRequest &request,
                 const QList<QNetworkCookie> &cookies, const QByteArray &body, const QObject *owner,
                 QObject *parent);
    ~EventSession() override;

    const QObject *owner() const { return m_owner; }
    /// Until it is closed, whether or not its stream has ended.
    bool isOpen() const { return !objectName().isEmpty(); }

    void setReceiver(IBexilNetWork::EventReceiver receiver);
    /// Delivers nothing more, ends the stream and deletes itself; a receiver may call this.
    void close();

private:
    void readEvents();
    void onFinished();
    /// Ends the stream with the event "error" and the code.
    void fail(QNetworkReply::NetworkError code);
    void endStream();
    void deliver();
    qint64 backlogSize() const { return m_unreadSize + m_stream.pendingSize(); }

    const QObject *const m_owner;
    /// The manager's, so gone with it.
    QPointer<QNetworkReply> m_reply;
    EventStream m_stream;
    QList<QVariantMap> m_unread;
    /// The bytes that the unread events' texts hold.
    qint64 m_unreadSize = 0;
    IBexilNetWork::EventReceiver m_receiver;
};
