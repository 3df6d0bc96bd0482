/*
 * Serves a test page to a browser and lets the test run JavaScript in it. Every page served has a
 * RemotePage, whose index is written into the page's source; the page posts to that index again
 * and again, bringing its last answer and fetching the next script. On the test's side eval()
 * queues a script and waits for the answer, while exchange() serves the posts on the server's
 * threads. Each RemotePage guards its two queues with its own mutex, and the store's mutex guards
 * the list of pages.
 */
#include "teststore.h"

#include "mrvlite/app/kcoreapplication.h"
#include "mrvlite/util/jsonhelper.h"

#include <httplib.h>

using namespace std::chrono_literals;

namespace test {
namespace {

// The %1 takes the page's index, so no other percent sign with a digit may stand in this text. An
// empty reply means that there is no script yet, and the page posts again with an empty body. The
// script is evaluated inside an async function, so even a syntax error comes back as "thrown" and
// does not end the loop. A script without a value still answers with "{}", which is not empty and
// so reaches the waiting eval().
constexpr char kPageSource[] = R"(<!doctype html>
<meta charset="utf-8"><link rel="icon" href="data:,"><title>Test page</title>
<script>
  window.atStart = { halix: typeof halix, data: window.__PRE_PROCESSING_DATA__ };
  window.heard = {};
  window.listen = (name) => {
    heard[name] = [];
    window[name] = (value) => {
      try { value = typeof value === 'string' ? JSON.parse(value) : value; } catch (notJson) {}
      heard[name].push(value);
    };
  };
  (async function obey() {
    for (let answer = ''; ; ) {
      const script = await (await fetch('/remote/%1', { method: 'POST', body: answer })).text();
      answer = script && JSON.stringify({
        value: await (async () => (0, eval)(`(async () => (${script}))()`))()
          .catch((error) => ({ thrown: error.message })),
      });
    }
  })().catch(() => {});
</script>
<body>Test page</body>)";

// JSON text is also a JavaScript expression, so names and arguments can be put into a script
// without quoting them by hand.
QString literal(const QVariant &value)
{
    return JsonHelper::convertVariantToString(value);
}

} // namespace

QJsonValue RemotePage::eval(const QString &expression)
{
    std::unique_lock lock(m_mutex);
    m_scripts.push_back(expression.toStdString());
    // Released before the wait, because exchange() needs the mutex to take the script and to store
    // the answer.
    lock.unlock();
    m_scriptAdded.notify_one();

    const bool answered = waitFor([this] {
        const std::lock_guard answersLock(m_mutex);
        return !m_answers.empty();
    });
    if (!answered)
        throw std::runtime_error("the page did not answer " + expression.toStdString());
    lock.lock();
    // Scripts run one at a time, each with one answer, so the front belongs to this call.
    const QString answer = QString::fromStdString(m_answers.front());
    m_answers.pop_front();
    return json(answer).toObject().value("value");
}

// Replaces fetch for a single call: the wrapper puts the real one back, sends the poll, and runs
// the statements when that request settles. By then eval() has its answer, so the statements may
// even close the page.
void RemotePage::runDetached(const QString &statements)
{
    // The next poll carries this one's answer; the statements run once it is under way.
    eval(QString("void (window.fetch = ((send) => (...args) => { window.fetch = send; "
                 "return send(...args).finally(() => { %1 }); })(fetch.bind(window)))")
             .arg(statements));
}

QJsonValue RemotePage::call(const QString &method, const QVariant &args)
{
    return eval(QString("halix.call(%1, %2)").arg(literal(method), literal(args)));
}

QJsonValue RemotePage::ask(const QString &method, QVariantMap args)
{
    const QString callback = QString("callback%1").arg(m_callbackCount++);
    // Must come before the call, which may already use the callback before it returns.
    listen(callback);
    args.insert("callback", callback);
    call(method, args);
    return waitToHear(callback);
}

void RemotePage::listen(const QString &name)
{
    eval(QString("listen(%1)").arg(literal(name)));
}

QJsonArray RemotePage::heard(const QString &name)
{
    // A name that was never listened to gives undefined, and so an empty array.
    return eval(QString("heard[%1]").arg(literal(name))).toArray();
}

QJsonValue RemotePage::waitToHear(const QString &name, int index)
{
    // Each try is a round trip to the page. Index 0 needs one call, index 2 needs three; after a
    // time-out the result is undefined.
    EXPECT_TRUE(waitFor([&] { return heard(name).size() > index; })) << name << " was not called";
    return heard(name).at(index);
}

void RemotePage::completeBridge()
{
    // The page function has to exist before it is registered as the handler.
    listen("onPush");
    call("registPushUIEventHandler", QVariantMap{{"handler", "onPush"}});
    call("isReady");
    call("loadFinished");
}

std::string RemotePage::exchange(const std::string &answer)
{
    std::unique_lock lock(m_mutex);
    // The body is empty on a page's first post and after a reply without a script; neither is an
    // answer.
    if (!answer.empty())
        m_answers.push_back(answer);
    // Short, because a browser has few connections for all its pages.
    if (!m_scriptAdded.wait_for(lock, 50ms, [this] { return !m_scripts.empty(); }))
        return {};
    std::string script = std::move(m_scripts.front());
    m_scripts.pop_front();
    return script;
}

TestStore::TestStore()
{
    m_server.http().Get("/(bexil-client-mall/2024|bexil-library-app/2023)/.*",
                        [this](const httplib::Request &, httplib::Response &response) {
                            // Status 0 stands for a server that accepts the request and says
                            // nothing until it stops. It is read once, so a later change does not
                            // free a request already held.
                            const bool isSilent = m_pageStatus == 0;
                            while (isSilent && !m_server.isStopping())
                                std::this_thread::sleep_for(5ms);
                            response.status = isSilent ? 500 : m_pageStatus.load();
                            // Only a page that is really served gets a RemotePage, so failed loads
                            // do not shift the indexes.
                            response.set_content(response.status == 200 ? addPage() : "No page",
                                                 "text/html");
                        });
    m_server.http().Post(R"(/remote/(\d+))",
                         [this](const httplib::Request &request, httplib::Response &response) {
                             std::unique_lock lock(m_mutex);
                             RemotePage &remote = m_pages.at(std::stoi(request.matches[1]));
                             // Released because exchange() may wait, and other pages must get
                             // through meanwhile. The reference is used after that, so adding a
                             // page must not move the existing ones.
                             lock.unlock();
                             response.set_content(remote.exchange(request.body), "text/plain");
                         });
}

void TestStore::start(bool becomeStore)
{
    // The first start has no port yet and passes 0, which asks the system for a free one. A
    // restart passes the earlier port, so known addresses stay valid.
    ASSERT_FALSE(m_server.start(m_server.origin().port(0)).isEmpty());
    if (becomeStore)
        KCoreApplication::instance()->getDomainMgr()->setStoreUrl(m_server.origin());
}

int TestStore::pageCount()
{
    const std::lock_guard lock(m_mutex);
    return int(m_pages.size());
}

RemotePage &TestStore::page(int index)
{
    // pageCount() locks the mutex itself, so it must not be held during this wait.
    if (!waitFor([&] { return pageCount() > index; }))
        throw std::runtime_error("no browser asked for page " + std::to_string(index));
    const std::lock_guard lock(m_mutex);
    return m_pages.at(index);
}

std::string TestStore::addPage()
{
    const std::lock_guard lock(m_mutex);
    m_pages.emplace_back();
    // Taken under the same lock as the insertion, so two loads at once cannot get one number. The
    // first page posts to /remote/0.
    return QString(kPageSource).arg(m_pages.size() - 1).toStdString();
}

} // namespace test
