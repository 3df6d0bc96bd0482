#include "kbexilcommonjsapi.h"

#include "common/companions.h"
#include "common/moduleidentity.h"
#include "kbexilcommonhttpaccess.h"
#include "mrvlite/net/knetworkaccessmanager.h"
#include "mrvlite/util/jsonhelper.h"
#include "tolmar/json.h"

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

/// The body as the page gets it. Not by QString's conversion, which ends the text at a null.
QString bodyText(const QByteArray &body, int from = 0)
{
    return QString::fromUtf8(body.constData() + from, body.size() - from);
}

/// What valid UTF-8 makes of characters in a QString: one for each byte that begins a character,
/// and a second for each character beyond 16 bits.
qint64 utf16Length(const QByteArray &utf8, int from)
{
    constexpr uchar kContinuation = 0x80;
    constexpr uchar kContinuationMask = 0xC0;
    constexpr uchar kFourBytes = 0xF0;
    qint64 length = 0;
    for (int at = from; at < utf8.size(); ++at) {
        const uchar byte = uchar(utf8[at]);
        length += ((byte & kContinuationMask) != kContinuation) + (byte >= kFourBytes);
    }
    return length;
}

HttpCode codeOf(const HttpOutcome &outcome)
{
    if (outcome.hasError)
        return HttpCode::NetworkError;
    return outcome.timedOut ? HttpCode::Timeout : HttpCode::Success;
}

/// {"result": {"data": …, "error_code": …, …}}, written as text without a tree of values, so that
/// it costs about its own size: a JSON body goes in as the server sent it, any other as a string.
/// Touches no object, for a worker thread.
std::optional<HttpAnswer> writeAnswer(const HttpOutcome &outcome, const QString &type)
{
    HttpCode code = codeOf(outcome);
    const bool wantsJson = type == kJsonType;
    if (!wantsJson && code == HttpCode::Success)
        return HttpAnswer{bodyText(outcome.body), true};

    const std::optional<int> json =
        wantsJson ? tolmar::filledJsonContainer(outcome.body) : std::nullopt;
    if (!json && code == HttpCode::Success)
        code = HttpCode::InvalidJson;
    // None of these needs escaping.
    const QString rest =
        QString(R"(,"error_code":"%1","network_end_time":"%2","network_error_code":%3,)"
                R"("network_start_time":"%4"}})")
            .arg(KxCommonJsApi::errorCodeString(code))
            .arg(outcome.endMs)
            .arg(int(outcome.errorCode))
            .arg(outcome.startMs);
    QString text = R"({"result":{"data":)";
    const int limit = mrvlite::kLargestPageBody - rest.size();
    if (json) {
        const qint64 size = text.size() + utf16Length(outcome.body, *json);
        if (size > limit)
            return std::nullopt;
        text.reserve(int(size) + rest.size());
        text += bodyText(outcome.body, *json);
    } else if (!tolmar::appendJsonString(text, outcome.body, limit)) {
        return std::nullopt;
    }
    text += rest;
    return HttpAnswer{text, false};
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
        timeout > 0 ? timeout : KBexilCommonHttpAccess::kDefaultTimeoutMs, m_httpBodies, this);
    connect(access, &KBexilCommonHttpAccess::done, this, &KBexilCommonJsApi::onHttpAccessDone);
}

void KBexilCommonJsApi::onHttpAccessDone(KBexilCommonHttpAccess *access)
{
    const QString callback = access->callback();
    const auto write = [type = access->type()](const HttpOutcome &outcome) {
        return writeAnswer(outcome, type);
    };
    access->answerLater(write, [this, callback](const HttpAnswer &answer) {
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
