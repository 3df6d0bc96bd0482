#include "namedmutex.h"

#include <QCryptographicHash>
#include <QThread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

// The holder is whoever has bound the mutex's abstract socket address. Unlike a lock file, that
// needs no folder that every user can write, and leaves nothing behind.

namespace os {
namespace {

class Address
{
public:
    explicit Address(const QString &name)
    {
        // A digest, because an address is short. The leading zero byte makes it abstract.
        const QByteArray path =
            "halix-mutex-"
            + QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
        m_address.sun_family = AF_UNIX;
        std::copy(path.begin(), path.end(), m_address.sun_path + 1);
    }

    const sockaddr *data() const { return reinterpret_cast<const sockaddr *>(&m_address); }
    socklen_t size() const { return sizeof m_address; }

private:
    sockaddr_un m_address{};
};

int openSocket()
{
    return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

/// The holder accepts no connection, so ours lasts until its socket closes. May return early.
void waitForRelease(const Address &address)
{
    pollfd waiter{openSocket(), POLLIN, 0};
    if (connect(waiter.fd, address.data(), address.size()) == 0)
        poll(&waiter, 1, -1);
    else
        QThread::msleep(1); // The holder has just left, or is not listening yet.
    close(waiter.fd);
}

bool acquire(int socket, const Address &address)
{
    while (bind(socket, address.data(), address.size()) != 0) {
        if (errno != EADDRINUSE)
            return false;
        waitForRelease(address);
    }
    return listen(socket, SOMAXCONN) == 0;
}

} // namespace

NamedMutexLocker::NamedMutexLocker(const QString &name)
{
    const int socket = openSocket();
    if (socket < 0)
        return;
    if (acquire(socket, Address(name)))
        m_socket = socket;
    else
        close(socket);
}

NamedMutexLocker::~NamedMutexLocker()
{
    if (isLocked())
        close(m_socket);
}

} // namespace os
