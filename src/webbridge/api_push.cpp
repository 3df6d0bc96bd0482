#include "kbexilcommonjsapi.h"

#include "mrvlite/util/jsonhelper.h"

void KBexilCommonJsApi::registPushUIEventHandler(KxWebViewJSContext &context)
{
    const QString handler = context.getValue("handler").toString();
    if (handler.isEmpty())
        return;
    m_pushHandlerName = handler;
    refreshPendingPushUIEvents();
}

void KBexilCommonJsApi::notifyPushUIEvent(const QString &action, const QString &paramsJson)
{
    if (m_pushHandlerName.isEmpty())
        return;
    const QJsonObject message{{"action", action},
                              {"params", JsonHelper::convertStringToQJson(paramsJson)}};
    callbackToJS(m_pushHandlerName, JsonHelper::convertQJsonToString(message));
}

void KBexilCommonJsApi::refreshPendingPushUIEvents()
{
    while (!m_pendingPushUIEvents.isEmpty()) {
        const auto [action, paramsJson] = m_pendingPushUIEvents.takeFirst();
        notifyPushUIEvent(action, paramsJson);
    }
}
