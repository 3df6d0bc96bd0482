#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace os {

enum class SendResult { Delivered, TimedOut, Failed };

/// A window of another of the user's programs that takes messages.
///
/// The program listens on the local socket at address(). A copy-data message is its 64-bit kind, a
/// 32-bit length (both big-endian) and that many bytes; the program answers with any one byte when
/// it has taken the message.
class MessageWindow
{
public:
    ~MessageWindow();

    /// In the user's runtime folder, which nobody else can enter; empty when there is none.
    static QString address(const QString &className, const QString &title);
    /// Null unless a program of the same user has that window now. Does not wait.
    static std::unique_ptr<MessageWindow> find(const QString &className, const QString &title);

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

/// This program's own window that takes messages: what MessageWindow finds and sends to.
class MessageWindowHost : public QObject
{
    Q_OBJECT

public:
    explicit MessageWindowHost(QObject *parent = nullptr);
    ~MessageWindowHost() override;
    Q_DISABLE_COPY_MOVE(MessageWindowHost)

    /// Takes the address of the class and title. One that is left behind by a program that has
    /// ended is taken over, so the caller makes sure first that no other program listens there
    /// (under a NamedMutexLocker, say). False when the address cannot be taken.
    bool listen(const QString &className, const QString &title);

signals:
    /// The sender learns that the message was taken once the receivers have returned.
    void copyDataReceived(quint64 kind, const QByteArray &data);

private:
    void readFrom(QLocalSocket *sender);

    QLocalServer *m_server;
};

} // namespace os
