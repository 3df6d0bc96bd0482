#include "knetworkaccessmanager.h"

#include "mrvlite/app/kaccount.h"
#include "mrvlite/app/kcoreapplication.h"
#include "orx/ksafe.h"

#include <QNetworkCookie>

#include <algorithm>

namespace mrvlite {
namespace {

QList<QNetworkCookie> accountCookiesFor(const QUrl &url)
{
    const KAccount *account = KAccount::instance();
    if (!account || !account->isLoggedIn()
        || !KCoreApplication::instance()->getDomainMgr()->isTrustedOrigin(url)) {
        return {};
    }
    return parseCookieHeader(account->cookies());
}

void addJarCookies(QNetworkRequest &request, const KCookieJar &jar)
{
    QByteArrayList pairs;
    for (const QNetworkCookie &cookie : jar.cookiesForUrl(request.url()))
        pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
    if (const QByteArray own = request.rawHeader("Cookie"); !own.isEmpty())
        pairs.append(own);
    if (!pairs.isEmpty())
        request.setRawHeader("Cookie", pairs.join("; "));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
}

void dropHeadersWithLineBreaks(QNetworkRequest &request)
{
    for (const QByteArray &name : request.rawHeaderList()) {
        if (hasLineBreak(name + request.rawHeader(name)))
            request.setRawHeader(name, {});
    }
}

} // namespace

QList<QNetworkCookie> KCookieJar::cookiesForUrl(const QUrl &url) const
{
    const auto account = m_addsAccountCookies ? accountCookiesFor(url) : QList<QNetworkCookie>();
    QList<QNetworkCookie> cookies = account;
    for (const QNetworkCookie &stored : storedCookiesForUrl(url)) {
        const auto hasItsName = [&stored](const QNetworkCookie &cookie) {
            return cookie.name() == stored.name();
        };
        if (std::none_of(account.begin(), account.end(), hasItsName))
            cookies.append(stored);
    }
    return cookies;
}

QList<QNetworkCookie> KCookieJar::storedCookiesForUrl(const QUrl &url) const
{
    return QNetworkCookieJar::cookiesForUrl(url);
}

KNetworkAccessManager::KNetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
    , m_jar(new KCookieJar)
{
    setCookieJar(m_jar);
}

QNetworkReply *KNetworkAccessManager::createRequest(Operation operation,
                                                    const QNetworkRequest &original,
                                                    QIODevice *body)
{
    if (!orx::ksafe::KProcess::checkUrl(original.url().toString(QUrl::FullyEncoded)))
        return QNetworkAccessManager::createRequest(GetOperation, QNetworkRequest());

    QNetworkRequest request = original;
    if (operation == PostOperation && !request.hasRawHeader("Content-Type"))
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    addJarCookies(request, *m_jar);
    dropHeadersWithLineBreaks(request);
    // Qt repeats the first request's Cookie header wherever a redirect leads.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         request.hasRawHeader("Cookie")
                             ? QNetworkRequest::SameOriginRedirectPolicy
                             : QNetworkRequest::NoLessSafeRedirectPolicy);
    return QNetworkAccessManager::createRequest(operation, request, body);
}

void setRawHeaders(QNetworkRequest &request, const QVariantMap &headers)
{
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
}

bool hasLineBreak(const QByteArray &bytes)
{
    return bytes.contains('\r') || bytes.contains('\n');
}

QList<QNetworkCookie> parseCookieHeader(const QString &text)
{
    QList<QNetworkCookie> cookies;
    for (const QString &pair : text.split(';')) {
        const QNetworkCookie cookie(pair.section('=', 0, 0).trimmed().toUtf8(),
                                    pair.section('=', 1).toUtf8());
        if (!cookie.name().isEmpty() && !cookie.value().isEmpty())
            cookies.append(cookie);
    }
    return cookies;
}

} // namespace mrvlite
