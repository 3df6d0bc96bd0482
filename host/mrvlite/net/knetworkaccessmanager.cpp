/*
 * Sends web requests with cookies chosen per address and with redirects under its own control.
 * createRequest wraps each request in a RedirectingReply, which calls back into sendOnce for the
 * first address and again for each redirect. sendOnce therefore repeats the address checks, the
 * cookie choice and the header filter on every hop. It works on a copy of the request, so cookies
 * added for one address do not travel on to the next.
 */
#include "knetworkaccessmanager.h"

#include "mrvlite/app/kaccount.h"
#include "mrvlite/app/kcoreapplication.h"
#include "orx/ksafe.h"
#include "redirectingreply.h"

#include <QBuffer>
#include <QNetworkCookie>

#include <algorithm>

namespace mrvlite {
namespace {

QList<QNetworkCookie> accountCookiesFor(const QUrl &url)
{
    const KAccount *account = KAccount::instance();
    // Without an account, a sign-in or a trusted address the list is empty, and the request goes
    // out with the stored cookies alone.
    if (!account || !account->isLoggedIn()
        || !KCoreApplication::instance()->getDomainMgr()->isTrustedOrigin(url)) {
        return {};
    }
    return parseCookieHeader(account->cookies());
}

void addJarCookies(QNetworkRequest &request, const KCookieJar &jar)
{
    // The jar's cookies come first and the request's own Cookie header last, joined into one
    // header: a jar with a=1 and an own header b=2 give "a=1; b=2".
    QByteArrayList pairs;
    for (const QNetworkCookie &cookie : jar.cookiesForUrl(request.url()))
        pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
    if (const QByteArray own = request.rawHeader("Cookie"); !own.isEmpty())
        pairs.append(own);
    if (!pairs.isEmpty())
        request.setRawHeader("Cookie", pairs.join("; "));
    // With automatic loading Qt would ask the jar again and overwrite the header that was just
    // joined.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
}

void dropHeadersWithLineBreaks(QNetworkRequest &request)
{
    for (const QByteArray &name : request.rawHeaderList()) {
        // Setting a null value removes the header. The loop walks a copy of the names, so removing
        // is harmless to it.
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
        // Stored cookies are compared with the account's only, not with each other: an account
        // cookie hides a stored one of its name, while two stored ones with the same name and
        // different paths both stay.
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
    // The manager takes ownership of the jar here, so m_jar is only a typed pointer to it.
    setCookieJar(m_jar);
}

QNetworkReply *KNetworkAccessManager::createRequest(Operation operation,
                                                    const QNetworkRequest &request, QIODevice *body)
{
    const auto sender = [this](auto &&...arguments) { return sendOnce(arguments...); };
    // The body is read whole up front because a redirect may have to send it a second time.
    return new RedirectingReply(operation, request, body ? body->readAll() : QByteArray(), sender,
                                this);
}

QNetworkReply *KNetworkAccessManager::sendOnce(Operation operation, QNetworkRequest request,
                                               const QByteArray &body)
{
    // An empty request makes Qt produce a reply that fails by itself. Null would not do here,
    // since RedirectingReply reports that as denied access.
    if (!orx::ksafe::KProcess::checkUrl(request.url().toString(QUrl::FullyEncoded)))
        return QNetworkAccessManager::createRequest(GetOperation, QNetworkRequest());
    if (!mayReach(request.url()))
        return nullptr;

    // Qt must not follow redirects itself, or the later addresses would skip the checks and cookie
    // choice made here.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // The cookies are joined before the filter runs, so the finished Cookie header is checked too;
    // a line break in one part drops the whole header.
    addJarCookies(request, *m_jar);
    dropHeadersWithLineBreaks(request);
    if (operation != PostOperation)
        return QNetworkAccessManager::createRequest(operation, request);

    if (!request.hasRawHeader("Content-Type"))
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    // Qt reads the upload while the request runs, so the buffer has to live as long as the reply,
    // which becomes its parent.
    auto *upload = new QBuffer;
    upload->setData(body);
    upload->open(QIODevice::ReadOnly);
    QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, upload);
    upload->setParent(reply);
    return reply;
}

bool KNetworkAccessManager::mayReach(const QUrl &url) const
{
    if (!m_trustedOriginsOnly)
        return true;
    // With the restriction on, a missing application or domain manager counts as a refusal.
    KCoreApplication *application = KCoreApplication::instance();
    const KDomainMgr *domains = application ? application->getDomainMgr() : nullptr;
    return domains && domains->isTrustedOrigin(url);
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
        // Only the first "=" separates name and value, so "a=b=c" gives the name "a" and the value
        // "b=c". Trimming the name removes the blank that follows each ";".
        const QNetworkCookie cookie(pair.section('=', 0, 0).trimmed().toUtf8(),
                                    pair.section('=', 1).toUtf8());
        if (!cookie.name().isEmpty() && !cookie.value().isEmpty())
            cookies.append(cookie);
    }
    return cookies;
}

} // namespace mrvlite
