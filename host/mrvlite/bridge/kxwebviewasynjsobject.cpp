#include "kxwebviewasynjsobject.h"

#include "kxjsapihoverhandler.h"
#include "kxjsapiofficehandler.h"
#include "kxjsapiskinhandler.h"

#include <QMetaClassInfo>

KxWebViewAsynJSObject::KxWebViewAsynJSObject(KxWebViewJsApiRunner *container)
    : KxWebViewJSApiHandler(container)
    , m_container(container)
{}

void KxWebViewAsynJSObject::initHandlers()
{
    setHandler("common.skin", new KxJSApiSkinHandler(this));
    setHandler("common.hoverhandler", new KxJSApiHoverHandler(this));
    setHandler("common.qlxoffice", new KxJSApiOfficeHandler(this));
}

bool KxWebViewAsynJSObject::handleMethod(const QString &name, KxWebViewJSContext &context)
{
    if (const auto [method, handler] = findHandler(name); handler)
        return invokeJsMethod(handler, method, context);
    return invokeJsMethod(this, name, context) || raiseJsSignal(name, context.argument());
}

bool KxWebViewAsynJSObject::raiseJsSignal(const QString &name, const QVariant &argument)
{
    const int index = metaObject()->indexOfClassInfo("JsSignal");
    if (index < 0)
        return false;
    const char *signal = metaObject()->classInfo(index).value();
    return name == signal
           && QMetaObject::invokeMethod(this, signal, Q_ARG(bool, argument.toBool()));
}

void KxWebViewAsynJSObject::callbackToJS(const QString &name, const QString &text)
{
    callPageFunction(name, text, false);
}

void KxWebViewAsynJSObject::callbackToJSRaw(const QString &name, const QString &json)
{
    callPageFunction(name, json, true);
}

void KxWebViewAsynJSObject::publishResult(const KxWebViewJSContext &context)
{
    callbackToJSRaw(context.getValue("callback").toString(), context.resultText());
}

void KxWebViewAsynJSObject::callPageFunction(const QString &name, const QString &text, bool raw)
{
    if (m_container && !name.isEmpty())
        emit m_container->pageFunctionCalled(name, text, raw);
}
