#include "kxwebviewjsapihandler.h"

#include "kxwebviewasynjsobject.h"
#include "mrvlite/util/ancestors.h"
#include "mrvlite/util/jsonhelper.h"

#include <QMetaMethod>

KxWebViewAsynJSObject *KxWebViewJSApiHandler::jsObject()
{
    return mrvlite::findAncestor<KxWebViewAsynJSObject>(this);
}

void KxWebViewJSApiHandler::setHandler(const QString &name, QObject *handler)
{
    m_handlers.insert(name, handler);
}

std::pair<QString, QObject *> KxWebViewJSApiHandler::findHandler(const QString &dottedName) const
{
    const int point = dottedName.lastIndexOf('.');
    if (point < 0)
        return {dottedName, nullptr};
    return {dottedName.mid(point + 1), m_handlers.value(dottedName.left(point))};
}

bool KxWebViewJSApiHandler::invokeJsMethod(QObject *target, const QString &name,
                                           KxWebViewJSContext &context)
{
    auto *handler = qobject_cast<KxWebViewJSApiHandler *>(target);
    int index = handler ? handler->m_jsMethods.value(name, -1) : -1;
    if (index < 0) {
        index = indexOfJsMethod(target->metaObject(), name);
        // Only names that are found are kept, so a page cannot make the table grow.
        if (index >= 0 && handler)
            handler->m_jsMethods.insert(name, index);
    }
    return index >= 0
           && target->metaObject()->method(index).invoke(target, Qt::DirectConnection,
                                                         Q_ARG(KxWebViewJSContext &, context));
}

int KxWebViewJSApiHandler::indexOfJsMethod(const QMetaObject *metaObject, const QString &name)
{
    // The lookup stops at a zero byte and chokes on stray brackets: a name could fake a signature.
    if (name.contains(QChar::Null) || name.contains('(') || name.contains(')'))
        return -1;
    return metaObject->indexOfSlot(name.toUtf8() + "(KxWebViewJSContext&)");
}

QVariantMap KxWebViewJSApiHandler::parseContextArgs(const KxWebViewJSContext &context)
{
    return context.args();
}

void KxWebViewJSApiHandler::setResult(KxWebViewJSContext &context, const QVariantMap &map)
{
    setResult(context, QVariant(map));
}

void KxWebViewJSApiHandler::setResult(KxWebViewJSContext &context, const QVariant &value)
{
    Json::Value answer = JsonHelper::convertVariantToJsonValue(value);
    Json::Value &result = context.result();
    if (!answer.isObject() || !result.isObject()) {
        result = std::move(answer);
        return;
    }
    for (auto it = answer.begin(); it != answer.end(); ++it)
        result[it.name()] = std::move(*it);
}
