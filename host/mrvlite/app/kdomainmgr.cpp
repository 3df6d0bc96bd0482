#include "kdomainmgr.h"

#include "orx/deployment.h"

namespace {

int effectivePort(const QUrl &url)
{
    return url.port(url.scheme() == "https" ? 443 : 80);
}

} // namespace

void KDomainMgr::setStoreUrl(const QUrl &url)
{
    m_store = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    if (m_store.path() == "/")
        m_store.setPath({});
}

QString KDomainMgr::getDomainUrl(const QString & /*key*/) const
{
    return m_store.toString(QUrl::StripTrailingSlash);
}

bool KDomainMgr::isTrustedOrigin(const QUrl &url) const
{
    return (!m_store.isEmpty() && mrvlite::isSameOrigin(url, m_store))
           || (url.scheme() == "https" && orx::deployment::isPartnerHost(url.host()));
}

QString mrvlite::getDomainFromUrl(const QString &url)
{
    return QUrl(url).host();
}

bool mrvlite::isSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && effectivePort(a) == effectivePort(b);
}
