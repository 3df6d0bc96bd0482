#include "kxwebviewjsapirunner.h"

#include "kxwebviewasynjsobject.h"

KxWebViewAsynJSObject *KxWebViewJsApiRunner::jsObject() const
{
    return qobject_cast<KxWebViewAsynJSObject *>(m_jsObject);
}

void KxWebViewJsApiRunner::setJsObject(KxWebViewAsynJSObject *object)
{
    m_jsObject = object;
}
