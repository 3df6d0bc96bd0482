/*
 * Plays the sending side of a message window: connects to its abstract Unix socket and builds the
 * bytes to send.
 */
#include "messagesocket.h"

#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <cstddef>

namespace test {

bool connectToMessageWindow(int socket, const QString &address)
{
    const QByteArray name = address.mid(1).toUtf8();
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), where.sun_path + 1);
    // The zero byte at sun_path[0] marks the name as abstract. The size counts it and the name but
    // no terminator: for "@abc" it is the offset plus 4.
    const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return connect(socket, reinterpret_cast<sockaddr *>(&where), size) == 0;
}

// Bytes 0 to 7 hold the kind, bytes 8 to 11 the size.
QByteArray messageHeader(quint64 kind, quint32 size)
{
    constexpr int kHeaderSize = 12;
    constexpr int kSizeAt = 8;
    QByteArray bytes(kHeaderSize, '\0');
    qToBigEndian(kind, bytes.data());
    qToBigEndian(size, bytes.data() + kSizeAt);
    return bytes;
}

QByteArray message(quint64 kind, const QByteArray &data)
{
    return messageHeader(kind, quint32(data.size())) + data;
}

} // namespace test
