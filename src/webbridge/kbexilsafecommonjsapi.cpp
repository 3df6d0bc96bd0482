#include "kbexilsafecommonjsapi.h"

#include "common/replies.h"
#include "kbexilcommonhttpaccess.h"
#include "kbexilcommonjsapi.h"
#include "mrvlite/net/knetworkaccessmanager.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/ksafe.h"
#include "tolmar/json.h"

namespace {

constexpr char kIllegalUrl[] = "parameter of 'url' is empty or is not legal";

bool hasLegalUrl(const KxWebViewJSContext &context)
{
    return orx::ksafe::KProcess::checkUrl(context.getValue("url").toString());
}

QNetworkRequest plainRequest(const KxWebViewJSContext &context)
{
    QNetworkRequest request(context.getValue("url").toString());
    mrvlite::setRawHeaders(request, context.getValue("header").toMap());
    request.setRawHeader("Accept-Encoding", KBexilCommonHttpAccess::kEncodings);
    return request;
}

/// {"callstatus": "ok", "result": the body as text}, written as text without a tree of values, or
/// the error's text. Touches no object, for a worker thread.
std::optional<HttpAnswer> writeAnswer(const HttpOutcome &outcome)
{
    if (outcome.hasError || outcome.timedOut)
        return HttpAnswer{JsonHelper::variantMapSerialize(errorReply(outcome.errorText)), true};
    QString text = R"({"callstatus":"ok","result":)";
    if (!tolmar::appendJsonString(text, outcome.body, mrvlite::kLargestPageBody))
        return std::nullopt;
    return HttpAnswer{text + '}', true};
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
        watch(networkAccessManager()->get(plainRequest(context)), context);
    else
        setResult(context, errorReply(kIllegalUrl));
}

void KBexilSafeCommonJSAPI::httpPost(KxWebViewJSContext &context)
{
    const QByteArray form = organizePostData(context.getValue("data").toMap());
    if (hasLegalUrl(context))
        watch(networkAccessManager()->post(plainRequest(context), form), context);
    else
        setResult(context, errorReply(kIllegalUrl));
}

void KBexilSafeCommonJSAPI::watch(QNetworkReply *reply, const KxWebViewJSContext &context)
{
    auto *access =
        new KBexilCommonHttpAccess(reply, context.getValue("callback").toString(), {},
                                   KBexilCommonHttpAccess::kDefaultTimeoutMs, m_httpBodies, this);
    connect(access, &KBexilCommonHttpAccess::done, this, [this](KBexilCommonHttpAccess *done) {
        done->answerLater(writeAnswer,
                          [this, callback = done->callback()](const HttpAnswer &answer) {
                              callbackToJSRaw(callback, answer.text);
                          });
    });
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
