#include "kxcommonjsapi.h"

#include "mrvlite/net/knetworkaccessmanager.h"
#include "mrvlite/util/jsonhelper.h"

#include <QNetworkCookie>
#include <QNetworkReply>

namespace mrvlite {
namespace {

QNetworkRequest plainRequest(const KxWebViewJSContext &context)
{
    QNetworkRequest request(context.getValue("url").toString());
    request.setTransferTimeout();
    setRawHeaders(request, context.getValue("header").toMap());
    return request;
}

void publishWhenFinished(KxCommonJsApi *api, QNetworkReply *reply, KxWebViewJSContext context)
{
    QObject::connect(reply, &QNetworkReply::finished, api, [api, reply, context]() mutable {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError)
            api->setResult(context, {{g_str_callstatus, g_str_ok}, {"result", reply->readAll()}});
        else
            api->setResult(
                context, {{g_str_callstatus, g_str_error}, {g_str_errormsg, reply->errorString()}});
        api->publishResult(context);
    });
}

} // namespace

QString KxCommonJsApi::errorCodeString(HttpCode code)
{
    switch (code) {
    case HttpCode::Success:
        return "success";
    case HttpCode::InvalidJson:
        return "invalid json";
    case HttpCode::NetworkError:
        return "network error";
    case HttpCode::Timeout:
        return "timeout";
    }
    Q_UNREACHABLE();
}

QByteArray KxCommonJsApi::organizePostData(const QVariantMap &data)
{
    QByteArrayList fields;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const bool isNested = it->type() == QVariant::Map || it->type() == QVariant::List;
        const QString value = isNested ? JsonHelper::convertVariantToString(*it) : it->toString();
        fields.append(QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(value));
    }
    return fields.join('&');
}

QList<QNetworkCookie> KxCommonJsApi::organizeCookieData(const QVariantMap &values)
{
    QList<QNetworkCookie> cookies;
    for (auto it = values.begin(); it != values.end(); ++it) {
        QNetworkCookie cookie(it.key().toUtf8(), it->toString().toUtf8());
        cookie.setPath("/");
        // A line break would cost every later request its whole Cookie header.
        if (!cookie.name().isEmpty() && !hasLineBreak(cookie.name() + cookie.value()))
            cookies.append(cookie);
    }
    return cookies;
}

KNetworkAccessManager *KxCommonJsApi::networkAccessManager()
{
    if (!m_network)
        m_network = new KNetworkAccessManager(this);
    return m_network;
}

void KxCommonJsApi::httpGet(KxWebViewJSContext &context)
{
    publishWhenFinished(this, networkAccessManager()->get(plainRequest(context)), context);
}

void KxCommonJsApi::httpPost(KxWebViewJSContext &context)
{
    const QByteArray form = organizePostData(context.getValue("data").toMap());
    publishWhenFinished(this, networkAccessManager()->post(plainRequest(context), form), context);
}

} // namespace mrvlite
