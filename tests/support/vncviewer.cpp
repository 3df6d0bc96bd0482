#include "vncviewer.h"

#include <QTcpServer>
#include <QtEndian>

#include <iterator>

namespace test {
namespace {

constexpr int kIoTimeoutMs = 10000;
constexpr char kSharedSession = 1;
constexpr quint8 kKeyEvent = 4;
constexpr quint8 kPointerEvent = 5;
constexpr quint8 kLeftButton = 1;
/// Version text, then the security type as four bytes (3.3 knows no list).
constexpr int kVersionSize = 12;
constexpr int kSecuritySize = 4;
/// Width and height, pixel format, name length.
constexpr int kServerInitSize = 24;

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

VncViewer::VncViewer()
    : m_port(freePort())
{}

void VncViewer::prepare(QProcessEnvironment &environment) const
{
    environment.insert("QT_QPA_PLATFORM", QString("vnc:size=1024x768:port=%1").arg(m_port));
    environment.insert("QT_QUICK_BACKEND", "software");
}

bool VncViewer::connectToShell()
{
    const bool connected = waitFor([this] {
        m_socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (m_socket.waitForConnected(kIoTimeoutMs / 10))
            return true;
        m_socket.abort();
        return false;
    });
    QByteArray version(kVersionSize, 0);
    QByteArray security(kSecuritySize, 0);
    QByteArray init(kServerInitSize, 0);
    if (!connected || !readExactly(version.data(), version.size()))
        return false;
    m_socket.write(version);
    if (!readExactly(security.data(), security.size()))
        return false;
    m_socket.write(&kSharedSession, 1);
    if (!readExactly(init.data(), init.size()))
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(init.constData());
    m_size = QSize(qFromBigEndian<quint16>(bytes), qFromBigEndian<quint16>(bytes + 2));
    QByteArray name(qFromBigEndian<quint32>(bytes + 20), 0);
    return readExactly(name.data(), name.size());
}

void VncViewer::click(QPoint point)
{
    sendPointer(point, kLeftButton);
    sendPointer(point, 0);
    m_socket.waitForBytesWritten(kIoTimeoutMs);
}

void VncViewer::pressChord(std::initializer_list<quint32> keys)
{
    for (const quint32 key : keys)
        sendKey(key, true);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        sendKey(*key, false);
    m_socket.waitForBytesWritten(kIoTimeoutMs);
}

bool VncViewer::readExactly(char *data, qint64 size)
{
    while (size > 0) {
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(kIoTimeoutMs))
            return false;
        const qint64 read = m_socket.read(data, size);
        if (read < 0)
            return false;
        data += read;
        size -= read;
    }
    return true;
}

void VncViewer::sendPointer(QPoint point, quint8 buttons)
{
    char message[6] = {char(kPointerEvent), char(buttons)};
    qToBigEndian<quint16>(quint16(point.x()), message + 2);
    qToBigEndian<quint16>(quint16(point.y()), message + 4);
    m_socket.write(message, sizeof message);
}

void VncViewer::sendKey(quint32 key, bool down)
{
    char message[8] = {char(kKeyEvent), char(down)};
    qToBigEndian<quint32>(key, message + 4);
    m_socket.write(message, sizeof message);
}

} // namespace test
