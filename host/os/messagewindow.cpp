#include "messagewindow.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QLocalSocket>
#include <QPointer>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

namespace os {
namespace {

// An address that begins so is a name in the abstract namespace of sockets.
constexpr char kAbstractMark = '@';
constexpr qint64 kHeaderSize = sizeof(quint64) + sizeof(quint32);
constexpr std::chrono::seconds kAcceptPause(1);

class AbstractAddress
{
public:
    explicit AbstractAddress(const QByteArray &name)
    {
        m_address.sun_family = AF_UNIX;
        // The leading zero byte makes it abstract; the name is exactly as long as it says.
        m_size = std::min(name.size(), int(sizeof m_address.sun_path) - 1);
        std::copy_n(name.constData(), m_size, m_address.sun_path + 1);
    }

    const sockaddr *data() const { return reinterpret_cast<const sockaddr *>(&m_address); }
    socklen_t size() const { return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + m_size); }

private:
    sockaddr_un m_address{};
    int m_size = 0;
};

bool isUsersOwn(int socket, qint64 *processId = nullptr)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid())
        return false;
    if (processId)
        *processId = peer.pid;
    return true;
}

/// Connected, or closed.
int connectAbstract(const QByteArray &name)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const AbstractAddress address(name);
    if (socket >= 0 && ::connect(socket, address.data(), address.size()) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

/// One connection to a MessageWindowHost, which owns it.
class Sender : public QObject
{
public:
    Sender(QLocalSocket *socket, MessageWindowHost *host)
        : QObject(host)
        , m_socket(socket)
        , m_host(host)
    {
        m_socket->setParent(this);
        // Nothing beyond one message is ever read ahead.
        m_socket->setReadBufferSize(kHeaderSize + MessageWindowHost::kMaxMessageSize);
        m_idle.setSingleShot(true);
        m_idle.start(MessageWindowHost::kIdleTimeout);
        connect(&m_idle, &QTimer::timeout, this, &Sender::end);
        connect(m_socket, &QLocalSocket::readyRead, this, &Sender::read);
        connect(m_socket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
        read();
    }

private:
    struct Header
    {
        quint64 kind = 0;
        quint32 size = 0;
    };

    void read()
    {
        const QPointer<Sender> self(this);
        while (self && readHeader() && m_socket->bytesAvailable() >= m_header->size) {
            const Header header = *std::exchange(m_header, std::nullopt);
            const QByteArray data = m_socket->read(header.size);
            m_idle.start();
            emit m_host->copyDataReceived(header.kind, data);
            if (self)
                m_socket->putChar(1);
        }
    }

    /// False until the header is there; ends the connection when the message is too large.
    bool readHeader()
    {
        if (m_header)
            return true;
        if (m_socket->bytesAvailable() < kHeaderSize)
            return false;
        char bytes[kHeaderSize];
        m_socket->read(bytes, kHeaderSize);
        const Header header{qFromBigEndian<quint64>(bytes),
                            qFromBigEndian<quint32>(bytes + sizeof(quint64))};
        if (header.size > quint32(MessageWindowHost::kMaxMessageSize)) {
            end();
            return false;
        }
        m_header = header;
        return true;
    }

    void end()
    {
        m_idle.stop();
        m_socket->disconnect(this);
        m_socket->abort();
        deleteLater();
    }

    QLocalSocket *m_socket;
    MessageWindowHost *m_host;
    QTimer m_idle;
    std::optional<Header> m_header;
};

} // namespace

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
    return connectTo(address(className, title));
}

std::unique_ptr<MessageWindow> MessageWindow::connectTo(const QString &address)
{
    auto socket = std::make_unique<QLocalSocket>();
    if (address.startsWith(kAbstractMark)) {
        const int connected = connectAbstract(address.mid(1).toUtf8());
        if (connected < 0 || !socket->setSocketDescriptor(connected)) {
            if (connected >= 0)
                close(connected);
            return nullptr;
        }
    } else {
        socket->connectToServer(address);
    }
    qint64 processId = 0;
    if (socket->state() != QLocalSocket::ConnectedState
        || !isUsersOwn(int(socket->socketDescriptor()), &processId)) {
        return nullptr;
    }
    return std::unique_ptr<MessageWindow>(new MessageWindow(std::move(socket), processId));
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
{}

MessageWindowHost::~MessageWindowHost()
{
    if (m_listener >= 0)
        close(m_listener);
}

bool MessageWindowHost::listen()
{
    constexpr int kNameBytes = 16;
    QByteArray random(kNameBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    const QByteArray name = "halix-window-" + random.toHex();

    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const AbstractAddress address(name);
    if (listener < 0 || bind(listener, address.data(), address.size()) != 0
        || ::listen(listener, SOMAXCONN) != 0) {
        if (listener >= 0)
            close(listener);
        return false;
    }
    m_listener = listener;
    m_address = kAbstractMark + QString::fromLatin1(name);
    m_notifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MessageWindowHost::acceptWaiting);
    return true;
}

void MessageWindowHost::acceptWaiting()
{
    for (;;) {
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                pauseAccepting();
            return;
        }
        // Anyone on the machine may connect to a name in the abstract namespace.
        auto *socket = new QLocalSocket;
        if (!isUsersOwn(connection) || !socket->setSocketDescriptor(connection)) {
            close(connection);
            delete socket;
            continue;
        }
        new Sender(socket, this);
    }
}

void MessageWindowHost::pauseAccepting()
{
    qWarning("The message window takes no connection for a while: %s", std::strerror(errno));
    m_notifier->setEnabled(false);
    QTimer::singleShot(kAcceptPause, m_notifier,
                       [notifier = m_notifier] { notifier->setEnabled(true); });
}

} // namespace os
