#include "kxwebviewjsapirunner.h"

#include "kxwebviewasynjsobject.h"

#include <chrono>

KxWebViewAsynJSObject *KxWebViewJsApiRunner::jsObject() const
{
    return qobject_cast<KxWebViewAsynJSObject *>(m_jsObject);
}

void KxWebViewJsApiRunner::setJsObject(KxWebViewAsynJSObject *object)
{
    m_jsObject = object;
}

bool KxWebViewJsApiRunner::takeOpening()
{
    using namespace std::chrono;
    return m_openings->take(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void KxWebViewJsApiRunner::shareOpenings(const KxWebViewJsApiRunner &opener)
{
    m_openings = opener.m_openings;
}
