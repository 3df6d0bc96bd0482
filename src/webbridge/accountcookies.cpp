#include "accountcookies.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "mrvlite/net/knetworkaccessmanager.h"
#include "mrvlite/web/kxwebviewcontainer.h"

#include <QDateTime>
#include <QNetworkCookie>

namespace {

constexpr int kCookieLifeDays = 7;

QList<QNetworkCookie> accountCookies(const QString &text, const QString &domain, bool secure)
{
    QList<QNetworkCookie> cookies = mrvlite::parseCookieHeader(text);
    for (QNetworkCookie &cookie : cookies) {
        cookie.setExpirationDate(QDateTime::currentDateTime().addDays(kCookieLifeDays));
        cookie.setDomain(domain);
        cookie.setPath("/");
        cookie.setHttpOnly(true);
        cookie.setSecure(secure);
    }
    return cookies;
}

} // namespace

void addCookies(KxWebViewContainer *container, const QString &serviceKey)
{
    const IKBexilAccountService *account = getBexilAccountService();
    if (serviceKey.isEmpty() || !account || !account->isLoggedIn() || !container)
        return;
    const QString url = KBexilUtils::getServiceUrl(serviceKey);
    const QString domain = KBexilUtils::getCookieDomain(url);
    if (url.isEmpty() || domain.isEmpty())
        return;

    const auto cookies = accountCookies(account->cookies(), domain, url.startsWith("https"));
    for (const QNetworkCookie &cookie : cookies) {
        container->deleteCookie(url, cookie.name());
        container->setCookie(url, cookie);
    }
}
