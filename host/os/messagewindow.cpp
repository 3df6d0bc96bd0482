#include "messagewindow.h"

#include <QCryptographicHash>
#include <QDataStream>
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

} // namespace os
