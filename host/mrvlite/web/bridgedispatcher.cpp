#include "bridgedispatcher.h"

#include "mrvlite/app/kcoreapplication.h"
#include "mrvlite/bridge/kxwebviewasynjsobject.h"
#include "tolmar/files.h"
#include "tolmar/json.h"

#include <QJsonArray>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

/// The page's own scripts can neither see nor set the mark of a document.
constexpr quint32 kMarkWorld = QWebEngineScript::ApplicationWorld;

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
                if (isPageTrusted())
                    emit functionCalled(name, text, raw);
            });
    // A navigation may change the current entry without changing the address.
    const auto forgetTrust = [this] { m_trust.known = false; };
    connect(page, &QWebEnginePage::urlChanged, this, forgetTrust);
    connect(page, &QWebEnginePage::loadStarted, this, forgetTrust);
    connect(page, &QWebEnginePage::loadProgress, this, forgetTrust);
    connect(page, &QWebEnginePage::loadFinished, this, forgetTrust);
    // A document that runs no script never announces itself.
    connect(page, &QWebEnginePage::urlChanged, this, &BridgeDispatcher::checkShownDocument);
    connect(page, &QWebEnginePage::loadFinished, this, &BridgeDispatcher::checkShownDocument);
}

void BridgeDispatcher::receive(const QString &requests)
{
    const bool trusted = isPageTrusted();
    const QJsonArray texts = tolmar::parseJson(requests.toUtf8()).array();
    for (const QJsonValue &text : texts)
        accept(text.toString(), trusted);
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

void BridgeDispatcher::checkShownDocument()
{
    if (m_document == 0)
        return;
    const auto onAnswer = [self = QPointer(this), asked = m_document](const QVariant &shown) {
        // Queued, because a page that dies answers from its destructor.
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self = self.data(), asked, shown] {
                // A document announced since the question was asked has answered for itself.
                if (self->m_document == asked && shown.toInt() != asked) {
                    self->m_document = 0;
                    self->replaceDocument();
                }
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

void BridgeDispatcher::accept(const QString &request, bool trusted)
{
    const QJsonArray call = tolmar::parseJson(request.toUtf8()).array();
    // Arguments that are nested too deeply do not parse, but the call still needs its answer.
    const QString id = call.isEmpty() ? request.section('"', 1, 1) : call.at(0).toString();
    if (trusted)
        m_waiting.emplace_back(Call{id, call.at(1).toString(), call.at(2).toVariant()});
    else
        emit settled(id, false, "this origin is not served");
}

void BridgeDispatcher::performWaiting()
{
    m_performScheduled = false;
    const QPointer<BridgeDispatcher> self(this);
    while (self && !m_waiting.empty()) {
        const Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (!m_waiting.empty())
            schedulePerform();
        std::visit([this](const auto &entry) { perform(entry); }, next);
    }
}

void BridgeDispatcher::perform(DocumentStart /*start*/)
{
    emit m_runner->documentReplaced();
}

void BridgeDispatcher::perform(const Call &call)
{
    const QPointer<BridgeDispatcher> self(this);
    KxWebViewJSContext context(call.argument);
    KxWebViewAsynJSObject *object = m_runner->jsObject();
    const bool found = object && object->handleMethod(call.method, context);
    if (!self)
        return;
    if (!isPageTrusted())
        emit settled(call.id, false, "this origin is not served");
    else
        emit settled(call.id, found,
                     found ? context.resultText() : "no such method: " + call.method);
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
