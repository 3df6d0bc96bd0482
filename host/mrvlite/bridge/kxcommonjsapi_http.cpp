#include "kxcommonjsapi.h"

#include "mrvlite/net/knetworkaccessmanager.h"
#include "mrvlite/util/jsonhelper.h"

#include <QNetworkCookie>
#include <QNetworkReply>

namespace mrvlite {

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
    if (!m_network) {
        m_network = new KNetworkAccessManager(this);
        m_network->reachTrustedOriginsOnly();
    }
    return m_network;
}

} // namespace mrvlite
