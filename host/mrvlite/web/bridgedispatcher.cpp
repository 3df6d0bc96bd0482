#include "bridgedispatcher.h"

#include "mrvlite/app/kcoreapplication.h"
#include "mrvlite/bridge/kxwebviewasynjsobject.h"
#include "tolmar/files.h"
#include "tolmar/json.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

/// The page's own scripts can neither see nor set the mark of a document.
constexpr quint32 kMarkWorld = QWebEngineScript::ApplicationWorld;

/// How long one turn of the event loop may perform calls, so that the window still answers the
/// user while a page has many calls waiting.
constexpr int kSliceMs = 5;
/// Bounds of the calls that wait: enough for a page's burst of 10,000 small calls, and no more
/// than some 32 MiB of text (bridge.js sends no call longer than 4 Mi characters).
constexpr int kMaxWaitingCalls = 20000;
constexpr qint64 kMaxWaitingText = 16 * 1024 * 1024;
/// The longest answer, in characters, which the shell holds whole while it sends it in parts.
constexpr int kMaxAnswerText = 16 * 1024 * 1024;

/// In characters, the most of a text that one message carries: the channel copies a message some
/// eight times on its way to the page.
constexpr int kTextPart = 256 * 1024;

/// The id of a call's text as bridge.js writes it, `["ID", ...`. Found without parsing, so that
/// a call that is refused, or whose arguments are nested too deeply to parse, still gets its
/// answer.
QString callId(const QString &request)
{
    return request.section('"', 1, 1);
}

QWebEngineScript bridgeScript()
{
    static const QString source = "(() => {\nconst module = undefined;\n"
                                  + tolmar::readFile(":/qtwebchannel/qwebchannel.js") + '\n'
                                  + tolmar::readFile(":/mrvlite/bridge.js") + "})();";
    QWebEngineScript script;
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace

BridgeDispatcher::BridgeDispatcher(QWebEnginePage *page, KxWebViewJsApiRunner *runner)
    : QObject(page)
    , m_page(page)
    , m_runner(runner)
{
    auto *channel = new QWebChannel(page);
    channel->registerObject("dispatcher", this);
    // No property ever changes, so the channel need not poll.
    channel->setBlockUpdates(true);
    page->setWebChannel(channel);
    page->scripts().insert(bridgeScript());

    connect(runner, &KxWebViewJsApiRunner::pageFunctionCalled, this,
            [this](const QString &name, const QString &text, bool raw) {
                if (isPageTrusted()) {
                    const auto [last, partsAhead] = sendAhead(text);
                    emit functionCalled(name, last, raw, partsAhead);
                }
            });
    // A navigation may change the current entry without changing the address.
    const auto forgetTrust = [this] { m_trust.known = false; };
    connect(page, &QWebEnginePage::urlChanged, this, forgetTrust);
    connect(page, &QWebEnginePage::loadStarted, this, forgetTrust);
    connect(page, &QWebEnginePage::loadProgress, this, forgetTrust);
    connect(page, &QWebEnginePage::loadFinished, this, forgetTrust);
    // A document that runs no script never announces itself.
    const auto checkShownDocument = [this] { this->checkShownDocument(); };
    connect(page, &QWebEnginePage::urlChanged, this, checkShownDocument);
    connect(page, &QWebEnginePage::loadFinished, this, checkShownDocument);
}

void BridgeDispatcher::receive(const QString &requests)
{
    const bool trusted = isPageTrusted();
    const QJsonArray texts = tolmar::parseJson(requests.toUtf8()).array();
    // A page that sends more than the queue takes hears of it in one message, not in one for
    // each call.
    QStringList refused;
    for (const QJsonValue &value : texts) {
        const QString text = value.toString();
        if (!accept(text, trusted))
            refused.append(callId(text));
    }
    if (!refused.isEmpty())
        emit refusedAll(refused,
                        trusted ? "too many calls are waiting" : "this origin is not served");
    if (!m_waiting.empty())
        schedulePerform();
}

void BridgeDispatcher::startDocument(const QString & /*id*/)
{
    // Marked at once, so that a check sent from now on finds the mark while it is shown.
    m_document = ++m_documentCount;
    m_page->runJavaScript(QString("window.bridgeDocument = %1").arg(m_document), kMarkWorld);
    replaceDocument();
}

void BridgeDispatcher::replaceDocument()
{
    m_waiting.emplace_back(DocumentStart{});
    schedulePerform();
}

void BridgeDispatcher::checkShownDocument(std::function<void()> checked)
{
    const auto answer = [this, checked = std::move(checked)] {
        if (checked) {
            m_waiting.emplace_back(Checked{checked});
            schedulePerform();
        }
    };
    if (m_document == 0)
        return answer();
    const auto onAnswer = [self = QPointer(this), asked = m_document,
                           answer](const QVariant &shown) {
        // Queued, because a page that dies answers from its destructor.
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self = self.data(), asked, shown, answer] {
                // A document announced since the question was asked has answered for itself.
                if (self->m_document == asked && shown.toInt() != asked) {
                    self->m_document = 0;
                    self->replaceDocument();
                }
                answer();
            },
            Qt::QueuedConnection);
    };
    m_page->runJavaScript("window.bridgeDocument", kMarkWorld, onAnswer);
}

void BridgeDispatcher::schedulePerform()
{
    if (!std::exchange(m_performScheduled, true))
        QMetaObject::invokeMethod(this, &BridgeDispatcher::performWaiting, Qt::QueuedConnection);
}

bool BridgeDispatcher::accept(const QString &request, bool trusted)
{
    if (!trusted || !hasRoomFor(request))
        return false;
    m_waiting.emplace_back(Call{callId(request), request});
    ++m_waitingCalls;
    m_waitingText += request.size();
    return true;
}

bool BridgeDispatcher::hasRoomFor(const QString &request) const
{
    return m_waitingCalls < kMaxWaitingCalls && m_waitingText + request.size() <= kMaxWaitingText;
}

void BridgeDispatcher::performWaiting()
{
    m_performScheduled = false;
    const QPointer<BridgeDispatcher> self(this);
    QElapsedTimer slice;
    slice.start();
    // Whenever a call is left, the next turn has been asked for before this one performs.
    while (self && !m_waiting.empty() && !slice.hasExpired(kSliceMs)) {
        const Waiting next = takeWaiting();
        if (!m_waiting.empty())
            schedulePerform();
        std::visit([this](const auto &entry) { perform(entry); }, next);
    }
}

BridgeDispatcher::Waiting BridgeDispatcher::takeWaiting()
{
    Waiting next = std::move(m_waiting.front());
    m_waiting.pop_front();
    if (const Call *call = std::get_if<Call>(&next)) {
        --m_waitingCalls;
        m_waitingText -= call->text.size();
    }
    return next;
}

void BridgeDispatcher::perform(DocumentStart /*start*/)
{
    emit m_runner->documentReplaced();
}

void BridgeDispatcher::perform(const Checked &checked)
{
    checked.then();
}

void BridgeDispatcher::perform(const Call &call)
{
    const QPointer<BridgeDispatcher> self(this);
    // Arguments that are nested too deeply do not parse, and the call names no method then.
    const QJsonArray parts = tolmar::parseJson(call.text.toUtf8()).array();
    const QString method = parts.at(1).toString();
    KxWebViewJSContext context(parts.at(2).toVariant());
    KxWebViewAsynJSObject *object = m_runner->jsObject();
    const bool found = object && object->handleMethod(method, context);
    if (!self)
        return;
    if (!isPageTrusted())
        return settle(call.id, false, "this origin is not served");
    if (!found)
        return settle(call.id, false, "no such method: " + method);
    const QString answer = context.resultText();
    if (answer.size() > kMaxAnswerText)
        settle(call.id, false, "the answer is too large");
    else
        settle(call.id, true, answer);
}

std::pair<QString, int> BridgeDispatcher::sendAhead(const QString &text)
{
    int partsAhead = 0;
    int at = 0;
    for (; text.size() - at > kTextPart; at += kTextPart, ++partsAhead)
        emit textPart(text.mid(at, kTextPart));
    return {at == 0 ? text : text.mid(at), partsAhead};
}

void BridgeDispatcher::settle(const QString &id, bool ok, const QString &text)
{
    const auto [last, partsAhead] = sendAhead(text);
    emit settled(id, ok, last, partsAhead);
}

bool BridgeDispatcher::isPageTrusted()
{
    const QWebEngineHistory *history = m_page->history();
    const QUrl url = m_page->url();
    const int entry = history->currentItemIndex();
    const int entries = history->count();
    if (!m_trust.known || m_trust.entry != entry || m_trust.entries != entries
        || m_trust.url != url) {
        // While the browser navigates, one of the two may already name the next document.
        const KDomainMgr *domains = KCoreApplication::instance()->getDomainMgr();
        m_trust = {url, entry, entries,
                   domains->isTrustedOrigin(url)
                       && domains->isTrustedOrigin(history->currentItem().url()),
                   true};
    }
    return m_trust.trusted;
}
