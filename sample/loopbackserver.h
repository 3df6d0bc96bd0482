#pragma once

#include <QUrl>

#include <atomic>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

/// An HTTP server on 127.0.0.1. Its handlers run on threads of its own.
class LoopbackServer
{
public:
    LoopbackServer();
    ~LoopbackServer();
    Q_DISABLE_COPY_MOVE(LoopbackServer)

    /// Where routes are added, before start().
    httplib::Server &http() { return *m_server; }

    /// Listens on the port, or on any free one. The origin; empty on failure.
    QUrl start(int port = 0);
    /// Waits for the running handlers.
    void stop();
    /// A handler that waits or streams must end once this is true.
    bool isStopping() const { return m_stopping; }

    QUrl origin() const { return m_origin; }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_stopping = false;
    QUrl m_origin;
};
