#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QLocalSocket;
class QSocketNotifier;

namespace os {

enum class SendResult { Delivered, TimedOut, Failed };

/// A window of another of the user's programs that takes messages.
///
/// The program listens on a local socket: at address() for a window found by its class and title,
/// or at an address of its own that it tells (MessageWindowHost). A copy-data message is its 64-bit
/// kind, a 32-bit length (both big-endian) and that many bytes; the program answers with any one
/// byte when it has taken the message.
class MessageWindow
{
public:
    ~MessageWindow();

    /// In the user's runtime folder, which nobody else can enter; empty when there is none.
    static QString address(const QString &className, const QString &title);
    /// Null unless a program of the same user has that window now. Does not wait.
    static std::unique_ptr<MessageWindow> find(const QString &className, const QString &title);
    /// The same at a socket's path, or at a MessageWindowHost's address().
    static std::unique_ptr<MessageWindow> connectTo(const QString &address);

    /// The id of the window's process.
    qint64 handle() const { return m_handle; }
    /// Blocks until the window has taken the message, or for the time-out.
    SendResult sendCopyData(quint64 kind, const QByteArray &data,
                            std::chrono::milliseconds timeout);

private:
    MessageWindow(std::unique_ptr<QLocalSocket> socket, qint64 handle);

    std::unique_ptr<QLocalSocket> m_socket;
    qint64 m_handle;
};

/// This program's own window that takes messages: what MessageWindow::connectTo reaches.
///
/// Only the user's own programs are heard. A sender that sends more than kMaxMessageSize at once,
/// or that keeps a connection for kIdleTimeout without sending a whole message, is cut off. Each
/// message is read once, when it has arrived whole.
class MessageWindowHost : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxMessageSize = 8 * 1024;
    static constexpr std::chrono::seconds kIdleTimeout{5};

    explicit MessageWindowHost(QObject *parent = nullptr);
    ~MessageWindowHost() override;
    Q_DISABLE_COPY_MOVE(MessageWindowHost)

    /// Takes a fresh address that nobody can guess, of a socket that needs no folder. False when
    /// the system has no socket to give.
    bool listen();
    /// Where MessageWindow::connectTo reaches this window; empty before listen().
    QString address() const { return m_address; }

signals:
    /// The sender learns that the message was taken once the receivers have returned.
    void copyDataReceived(quint64 kind, const QByteArray &data);

private:
    void acceptWaiting();
    /// Out of descriptors, say: the connection stays queued and would wake the listener at once,
    /// so it sleeps a while and then accepts again.
    void pauseAccepting();

    int m_listener = -1;
    QString m_address;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace os
