#include "loopbackserver.h"

#include <httplib.h>

namespace {

constexpr char kHost[] = "127.0.0.1";
// Each open connection of a browser occupies one.
constexpr int kThreadCount = 32;

} // namespace

LoopbackServer::LoopbackServer()
    : m_server(std::make_unique<httplib::Server>())
{
    m_server->new_task_queue = [] { return new httplib::ThreadPool(kThreadCount); };
    m_server->set_tcp_nodelay(true);
    // stop() has to wait for idle connections.
    m_server->set_keep_alive_max_count(1);
    m_server->set_keep_alive_timeout(1);
}

LoopbackServer::~LoopbackServer()
{
    stop();
}

QUrl LoopbackServer::start(int port)
{
    if (port == 0)
        port = m_server->bind_to_any_port(kHost);
    else if (!m_server->bind_to_port(kHost, port))
        return {};
    if (port < 0)
        return {};

    m_stopping = false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // The server would miss a stop() that came earlier.
    while (!m_server->is_running())
        std::this_thread::yield();
    return m_origin = QString("http://%1:%2").arg(kHost, QString::number(port));
}

void LoopbackServer::stop()
{
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    m_server->stop();
    m_thread.join();
}
