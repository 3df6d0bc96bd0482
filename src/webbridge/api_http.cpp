#include "kbexilcommonjsapi.h"

#include "common/companions.h"
#include "common/moduleidentity.h"
#include "kbexilcommonhttpaccess.h"
#include "mrvlite/net/knetworkaccessmanager.h"
#include "mrvlite/util/jsonhelper.h"
#include "tolmar/json.h"

#include <QJsonDocument>
#include <QNetworkCookie>

namespace {

using mrvlite::KxCommonJsApi;
using HttpCode = KxCommonJsApi::HttpCode;

constexpr char kJsonType[] = "json";

QUrl requestUrl(const QVariantMap &args)
{
    const QString text = args.value("url").toString();
    if (args.value("bEncode", true).toBool())
        return {text, QUrl::TolerantMode};

    // The page has encoded the address itself, except for what is not ASCII.
    QByteArray encoded;
    for (const char byte : text.toUtf8())
        encoded +=
            uchar(byte) < 0x80 ? QByteArray(1, byte) : QByteArray(1, byte).toPercentEncoding();
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QByteArray requestBody(const QVariantMap &args)
{
    const QVariant data = args.value("data");
    return args.value("bRawData").toBool() ? data.toString().toUtf8()
                                           : KxCommonJsApi::organizePostData(data.toMap());
}

void storePageCookies(mrvlite::KCookieJar &jar, const QUrl &url, const QVariantMap &args)
{
    const QVariantMap cookies = args.value("cookie").toMap();
    if (cookies.isEmpty())
        return;
    const bool eraseEarlier = args.value("eraseHisCookie").toBool();
    for (const QNetworkCookie &earlier : jar.storedCookiesForUrl(url)) {
        if (eraseEarlier || cookies.contains(earlier.name()))
            jar.deleteCookie(earlier);
    }
    jar.setCookiesFromUrl(KxCommonJsApi::organizeCookieData(cookies), url);
}

/// Nothing unless the body is a JSON object or array with something in it.
std::optional<QVariant> parseJsonBody(const QByteArray &body)
{
    const QJsonDocument document = tolmar::parseJson(body);
    if (document.object().isEmpty() && document.array().isEmpty())
        return std::nullopt;
    return document.toVariant();
}

/// The body as the page gets it. Not by QString's conversion, which ends the text at a null.
QString bodyText(const QByteArray &body)
{
    return QString::fromUtf8(body.constData(), body.size());
}

HttpCode codeOf(const HttpOutcome &outcome)
{
    if (outcome.hasError)
        return HttpCode::NetworkError;
    return outcome.timedOut ? HttpCode::Timeout : HttpCode::Success;
}

/// Touches no object, for a worker thread.
HttpAnswer writeAnswer(const HttpOutcome &outcome, const QString &type)
{
    HttpCode code = codeOf(outcome);
    const bool wantsJson = type == kJsonType;
    if (!wantsJson && code == HttpCode::Success)
        return {bodyText(outcome.body), true};

    const std::optional<QVariant> json = wantsJson ? parseJsonBody(outcome.body) : std::nullopt;
    if (!json && code == HttpCode::Success)
        code = HttpCode::InvalidJson;
    return {KxCommonJsApi::formatResult(
                QVariantMap{{"data", json.value_or(bodyText(outcome.body))},
                            {"error_code", KxCommonJsApi::errorCodeString(code)},
                            {"network_error_code", int(outcome.errorCode)},
                            {"network_start_time", QString::number(outcome.startMs)},
                            {"network_end_time", QString::number(outcome.endMs)}}),
            false};
}

} // namespace

// Requests

void KBexilCommonJsApi::httpGet(KxWebViewJSContext &context)
{
    if (const QVariantMap args = parseContextArgs(context); !args.isEmpty())
        httpAccess(networkAccessManager()->get(getNetworkRequest(args)), args);
}

void KBexilCommonJsApi::httpPost(KxWebViewJSContext &context)
{
    if (const QVariantMap args = parseContextArgs(context); !args.isEmpty())
        httpAccess(networkAccessManager()->post(getNetworkRequest(args), requestBody(args)), args);
}

void KBexilCommonJsApi::httpDelete(KxWebViewJSContext &context)
{
    if (const QVariantMap args = parseContextArgs(context); !args.isEmpty())
        httpAccess(networkAccessManager()->deleteResource(getNetworkRequest(args)), args);
}

QNetworkRequest KBexilCommonJsApi::getNetworkRequest(const QVariantMap &args)
{
    QNetworkRequest request(requestUrl(args));
    request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    request.setRawHeader("Accept-Encoding", KBexilCommonHttpAccess::kEncodings);
    mrvlite::setRawHeaders(request, args.value("header").toMap());

    mrvlite::KCookieJar *jar = networkAccessManager()->jar();
    storePageCookies(*jar, request.url(), args);
    IKBexilAccountService *account = getBexilAccountService();
    if (IKBexilRequestAuthHelper *helper = account ? account->requestAuthHelper() : nullptr)
        helper->authorize(jar);
    return request;
}

void KBexilCommonJsApi::httpAccess(QNetworkReply *reply, const QVariantMap &args)
{
    const int timeout = args.value("timeout").toInt();
    auto *access = new KBexilCommonHttpAccess(
        reply, args.value("callback").toString(), args.value("type", kJsonType).toString(),
        timeout > 0 ? timeout : KBexilCommonHttpAccess::kDefaultTimeoutMs, this);
    connect(access, &KBexilCommonHttpAccess::done, this, &KBexilCommonJsApi::onHttpAccessDone);
    m_httpAccesses.append(access);
}

void KBexilCommonJsApi::onHttpAccessDone(KBexilCommonHttpAccess *access)
{
    m_httpAccesses.removeOne(access);
    access->deleteLater();
    handleHttpResult(*access);
}

void KBexilCommonJsApi::handleHttpResult(const KBexilCommonHttpAccess &access)
{
    const QString callback = access.callback();
    if (callback.isEmpty())
        return;
    const auto write = [type = access.type()](const HttpOutcome &outcome) {
        return writeAnswer(outcome, type);
    };
    access.answerLater(write, this, [this, callback](const HttpAnswer &answer) {
        if (answer.raw)
            callbackToJSRaw(callback, answer.text);
        else
            callbackToJS(callback, answer.text);
    });
}

// Server-sent events

void KBexilCommonJsApi::ssePost(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty())
        return;
    QVariantMap headers = args.value("header").toMap();
    headers.insert("Cookie", args.value("cookie").toMap());
    const QVariantMap params{{"data", requestBody(args)},
                             {"header", headers},
                             {"bRawData", args.value("bRawData").toBool()}};

    QString id;
    if (IBexilNetWork *network = getBexilNetWork()) {
        id = network->openSession(requestUrl(args), params, GetSelfModuleName(),
                                  GetSelfModuleVersion(), this, networkAccessManager());
    }
    setResult(context, id.isEmpty() ? QVariantMap() : QVariantMap{{"session_id", id}});
}

void KBexilCommonJsApi::sseRead(KxWebViewJSContext &context)
{
    const QString id = context.getValue("session_id").toString();
    IBexilNetWork *network = id.isEmpty() ? nullptr : getBexilNetWork();
    if (!network)
        return;
    const QString callback = context.getValue("callback").toString();
    network->readSession(id, [self = QPointer(this), callback](const QVariantMap &event) {
        if (self)
            self->callbackToJS(callback, JsonHelper::variantMapSerialize(event));
    });
}

void KBexilCommonJsApi::sseClose(KxWebViewJSContext &context)
{
    const QString id = context.getValue("session_id").toString();
    if (IBexilNetWork *network = id.isEmpty() ? nullptr : getBexilNetWork())
        network->closeSession(id);
}
