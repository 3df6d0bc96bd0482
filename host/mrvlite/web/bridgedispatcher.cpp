#include "bridgedispatcher.h"

#include "mrvlite/app/kcoreapplication.h"
#include "mrvlite/bridge/kxwebviewasynjsobject.h"
#include "tolmar/files.h"
#include "tolmar/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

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
}

void BridgeDispatcher::receive(const QString &request)
{
    const QVariantList call = tolmar::parseJson(request.toUtf8()).array().toVariantList();
    // Arguments that are nested too deeply do not parse, but the call still needs its answer.
    const QString id = call.isEmpty() ? request.section('"', 1, 1) : call.first().toString();
    if (!isPageTrusted()) {
        emit settled(id, false, "this origin is not served");
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, id, call] { perform(id, call.value(1).toString(), call.value(2)); },
        Qt::QueuedConnection);
}

void BridgeDispatcher::perform(const QString &id, const QString &method, const QVariant &argument)
{
    const QPointer<BridgeDispatcher> self(this);
    KxWebViewJSContext context(argument);
    KxWebViewAsynJSObject *object = m_runner->jsObject();
    const bool found = object && object->handleMethod(method, context);
    if (!self)
        return;
    if (!isPageTrusted())
        emit settled(id, false, "this origin is not served");
    else
        emit settled(id, found, found ? context.resultText() : "no such method: " + method);
}

bool BridgeDispatcher::isPageTrusted() const
{
    // While the browser navigates, one of the two may already name the next document.
    const KDomainMgr *domains = KCoreApplication::instance()->getDomainMgr();
    return domains->isTrustedOrigin(m_page->url())
           && domains->isTrustedOrigin(m_page->history()->currentItem().url());
}
