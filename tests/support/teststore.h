#pragma once

#include "sample/loopbackserver.h"
#include "support/testing.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace test {

/// One document that a real browser has loaded from a TestStore; it runs what the test tells it.
class RemotePage
{
public:
    /// The value of a JavaScript expression, which may use `await`; {"thrown": message} on failure.
    QJsonValue eval(const QString &expression);
    /// Starts statements that may end the document.
    void runDetached(const QString &statements);

    /// The answer of window.halix.call.
    QJsonValue call(const QString &method, const QVariant &args = QVariantMap());
    /// Calls with a fresh "callback" and waits for what it receives.
    QJsonValue ask(const QString &method, QVariantMap args = {});

    /// Defines a page function that records what it receives; JSON texts are parsed.
    void listen(const QString &name);
    QJsonArray heard(const QString &name);
    QJsonValue waitToHear(const QString &name, int index = 0);

    /// The three calls of a store page, with the push function "onPush".
    void completeBridge();

private:
    friend class TestStore;

    /// On a server thread: takes the last answer, if any, and gives the next script, if any.
    std::string exchange(const std::string &answer);

    std::mutex m_mutex;
    std::condition_variable m_scriptAdded;
    std::deque<std::string> m_scripts;
    std::deque<std::string> m_answers;
    int m_callbackCount = 0;
};

/// A loopback store whose two web applications are RemotePages. Their first script keeps what it
/// found in `window.atStart`: {halix: its type, data: the pre-processing data}.
class TestStore
{
public:
    TestStore();

    /// For further routes, before start(); the source that adds them includes <httplib.h>.
    LoopbackServer &server() { return m_server; }
    /// Listens, and unless told otherwise becomes the store of this process.
    void start(bool becomeStore = true);
    /// The origin, followed by the path.
    QString url(const QString &path = {}) const { return m_server.origin().toString() + path; }

    /// The status with which the web applications are served from now on; 0 keeps silent.
    void setPageStatus(int status) { m_pageStatus = status; }
    /// How many documents have been served with status 200.
    int pageCount();
    /// Waits for that document.
    RemotePage &page(int index = 0);

private:
    std::string addPage();

    std::mutex m_mutex;
    std::deque<RemotePage> m_pages;
    std::atomic<int> m_pageStatus = 200;
    LoopbackServer m_server;
};

} // namespace test
