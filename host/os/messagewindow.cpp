#include "messagewindow.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace os {

MessageWindow::MessageWindow(std::unique_ptr<QLocalSocket> socket, qint64 handle)
    : m_socket(std::move(socket))
    , m_handle(handle)
{}

MessageWindow::~MessageWindow() = default;

QString MessageWindow::address(const QString &className, const QString &title)
{
    // A socket's whole path may have little more than 100 bytes.
    constexpr int kDigits = 16;

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    const QByteArray digest =
        QCryptographicHash::hash((className + '\n' + title).toUtf8(), QCryptographicHash::Sha256);
    return folder + "/halix-window-" + digest.toHex().left(kDigits);
}

std::unique_ptr<MessageWindow> MessageWindow::find(const QString &className, const QString &title)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(address(className, title));
    if (socket->state() != QLocalSocket::ConnectedState)
        return nullptr;

    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0
        || peer.uid != geteuid()) {
        return nullptr;
    }
    return std::unique_ptr<MessageWindow>(new MessageWindow(std::move(socket), peer.pid));
}

SendResult MessageWindow::sendCopyData(quint64 kind, const QByteArray &data,
                                       std::chrono::milliseconds timeout)
{
    QDataStream stream(m_socket.get());
    stream << kind;
    stream.writeBytes(data.constData(), uint(data.size()));

    // The wait also writes out what is buffered.
    if (m_socket->waitForReadyRead(int(timeout.count())) && m_socket->getChar(nullptr))
        return SendResult::Delivered;
    return m_socket->error() == QLocalSocket::SocketTimeoutError ? SendResult::TimedOut
                                                                 : SendResult::Failed;
}

MessageWindowHost::MessageWindowHost(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *sender = m_server->nextPendingConnection()) {
            connect(sender, &QLocalSocket::readyRead, this, [this, sender] { readFrom(sender); });
            connect(sender, &QLocalSocket::disconnected, sender, &QObject::deleteLater);
            readFrom(sender);
        }
    });
}

MessageWindowHost::~MessageWindowHost() = default;

bool MessageWindowHost::listen(const QString &className, const QString &title)
{
    const QString path = MessageWindow::address(className, title);
    if (path.isEmpty())
        return false;
    QLocalServer::removeServer(path);
    // Only the user may send: the folder is the user's alone, and so is the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    return m_server->listen(path);
}

void MessageWindowHost::readFrom(QLocalSocket *sender)
{
    QDataStream stream(sender);
    for (;;) {
        quint64 kind = 0;
        QByteArray data;
        stream.startTransaction();
        stream >> kind >> data;
        if (!stream.commitTransaction())
            return;
        emit copyDataReceived(kind, data);
        sender->putChar(1);
    }
}

} // namespace os
