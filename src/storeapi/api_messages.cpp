#include "khalixbexilapi.h"

#include "common/pageutils.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixtabbar.h"
#include "mrvlite/util/jsonhelper.h"

namespace {

QString pageMessage(const QString &action, const QJsonValue &param)
{
    return jsonObjectToString({{"action", action}, {"param", param}});
}

template<typename Function>
void forEachStoreApi(Function function)
{
    const mrvlite::KxCommonJsApiHelper &registry = KHalixBexilAPI::apiRegistry();
    for (int index = 0; index < registry.count(); ++index) {
        if (auto *api = qobject_cast<KHalixBexilAPI *>(registry.item(index)))
            function(api);
    }
}

} // namespace

void KHalixBexilAPI::registPushUIEventHandler(KxWebViewJSContext &context)
{
    const QString name = parseContextArgs(context).value("handler").toString();
    if (!name.isEmpty())
        m_pushHandlerName = name;
    emit regPushUIEventHandler();
}

void KHalixBexilAPI::isReady(KxWebViewJSContext & /*context*/)
{
    m_pageReady = true;
    for (const HeldMessage &message : qAsConst(m_heldMessages)) {
        if (message.hasKeyValue)
            callbackToJSRaw(m_pushHandlerName, pageMessage(message.action, message.param));
    }
}

void KHalixBexilAPI::sendOrHold(MessageKind kind, bool hasKeyValue, const QString &action,
                                const QJsonValue &param)
{
    if (m_pageReady && hasKeyValue)
        callbackToJSRaw(m_pushHandlerName, pageMessage(action, param));
    else
        m_heldMessages.insert(kind, {hasKeyValue, action, param});
}

void KHalixBexilAPI::onAppObjectClick(const QString &action, const QString &entrance, int order,
                                      const QString &label)
{
    sendOrHold(MessageKind::AppObject, !entrance.isEmpty(), action.isEmpty() ? "homepage" : action,
               QJsonObject{{"client_entrance", entrance},
                           {"client_entrance_order", QString::number(order)},
                           {"client_entrance_text", label}});
}

void KHalixBexilAPI::onSearchTemplate(const QString &text, const QString &appName,
                                      const QString &previewId)
{
    sendOrHold(MessageKind::Search, !text.isEmpty(), "search",
               QJsonObject{{"componentName", "searchList"},
                           {"searchType", "word"},
                           {"text", text},
                           {"appName", appName},
                           {"from", ""},
                           {"previewid", previewId},
                           {"client_entrance", "widget"}});
}

void KHalixBexilAPI::onBexilWidgetDetail(const QString &action, const QString &id,
                                         const QString &from, const QString &appName)
{
    sendOrHold(MessageKind::WidgetDetail, !action.isEmpty(), action,
               QJsonObject{{"id", id},
                           {"from", from},
                           {"appName", appName},
                           {"client_entrance", "startupsearch"}});
}

void KHalixBexilAPI::onCommonBexilPageShowDetail(const QString &action, const QString &param)
{
    sendOrHold(MessageKind::ShowDetail, !action.isEmpty(), action,
               JsonHelper::parseValue(param).value_or(param));
}

void KHalixBexilAPI::onBeforeActive()
{
    const KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    const KHalixTab *currentTab = window ? window->tabBar()->currentTab() : nullptr;
    if (m_pushHandlerName.isEmpty() || !currentTab || currentTab->subPage() == sender())
        return;
    callbackToJS(
        m_pushHandlerName,
        pageMessage("onBeforeActive", QJsonObject{{"client_entrance", activationEntrance()}}));
}

QString KHalixBexilAPI::activationEntrance() const
{
    for (const MessageKind kind : {MessageKind::AppObject, MessageKind::ShowDetail}) {
        const QString entrance = m_heldMessages.value(kind).param["client_entrance"].toString();
        if (!entrance.isEmpty())
            return entrance;
    }
    return "qlxtab";
}

void KHalixBexilAPI::onDoClosePage()
{
    callbackToJS("closeBexilPage", {});
}

void KHalixBexilAPI::boardcastCustomMessage(KxWebViewJSContext &context)
{
    apiRegistry().boardcastCustomMessage(this, context);
}

void KHalixBexilAPI::onBoardcastCustomMessage(const QString &name, const QString &param)
{
    forEachStoreApi([&](KHalixBexilAPI *api) { api->callbackToJS(name, param); });
}

void KHalixBexilAPI::onBoardcastPendantChangedMessage(const QString &action, const QString &param)
{
    forEachStoreApi([&](KHalixBexilAPI *api) { api->onCommonBexilPageShowDetail(action, param); });
}
