#include "kbexilsafecommonjsapi.h"

#include "common/replies.h"
#include "kbexilcommonjsapi.h"
#include "orx/ksafe.h"

namespace {

constexpr char kIllegalUrl[] = "parameter of 'url' is empty or is not legal";

bool hasLegalUrl(const KxWebViewJSContext &context)
{
    return orx::ksafe::KProcess::checkUrl(context.getValue("url").toString());
}

} // namespace

KBexilSafeCommonJSAPI::KBexilSafeCommonJSAPI(KxWebViewJsApiRunner *container,
                                             KBexilCommonJsApi *wrapped, int accountGate)
    : KxCommonJsApi(container)
    , m_wrapped(wrapped)
    , m_accountGate(accountGate)
{}

QWidget *KBexilSafeCommonJSAPI::getParentWidget()
{
    return m_wrapped ? m_wrapped->getParentWidget() : nullptr;
}

QString KBexilSafeCommonJSAPI::getLocalStoragePath()
{
    return m_wrapped ? m_wrapped->getLocalStoragePath() : QString();
}

void KBexilSafeCommonJSAPI::checkUserLogin(KxWebViewJSContext &context)
{
    if (passesAccountGate(context))
        KxCommonJsApi::checkUserLogin(context);
}

void KBexilSafeCommonJSAPI::getUserInfoCookie(KxWebViewJSContext &context)
{
    if (passesAccountGate(context))
        KxCommonJsApi::getUserInfoCookie(context);
}

void KBexilSafeCommonJSAPI::getUserLoginInfo(KxWebViewJSContext &context)
{
    if (passesAccountGate(context))
        KxCommonJsApi::getUserLoginInfo(context);
}

void KBexilSafeCommonJSAPI::httpGet(KxWebViewJSContext &context)
{
    if (hasLegalUrl(context))
        KxCommonJsApi::httpGet(context);
    else
        setResult(context, errorReply(kIllegalUrl));
}

void KBexilSafeCommonJSAPI::httpPost(KxWebViewJSContext &context)
{
    if (hasLegalUrl(context))
        KxCommonJsApi::httpPost(context);
    else
        setResult(context, errorReply(kIllegalUrl));
}

void KBexilSafeCommonJSAPI::navigateOnNewWidget(KxWebViewJSContext &context)
{
    if (hasLegalUrl(context))
        KxCommonJsApi::navigateOnNewWidget(context);
}

void KBexilSafeCommonJSAPI::openBexilUnifyPayDlg(KxWebViewJSContext &context)
{
    if (hasLegalUrl(context))
        KxCommonJsApi::openBexilUnifyPayDlg(context);
}

void KBexilSafeCommonJSAPI::registPushUIEventHandler(KxWebViewJSContext &context)
{
    if (m_wrapped)
        m_wrapped->registPushUIEventHandler(context);
}

void KBexilSafeCommonJSAPI::refuse(KxWebViewJSContext &context)
{
    setResult(context, errorReply("empty interface"));
}

bool KBexilSafeCommonJSAPI::passesAccountGate(KxWebViewJSContext &context) const
{
    if (m_accountGate != 0)
        refuse(context);
    return m_accountGate == 0;
}
