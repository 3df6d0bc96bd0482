#pragma once

#include <QUrl>

/// Knows where the store is and whom to trust. One origin answers every domain key.
class KDomainMgr
{
public:
    void setStoreUrl(const QUrl &url);

    /// The address of a service, without a trailing slash.
    QString getDomainUrl(const QString &key) const;

    /// Whether the address has the store's exact origin, or is https on one of the deployment's
    /// partner hosts or below one of its partner domains. The one rule for what the bridge serves
    /// and what a page's own requests reach; another port or scheme of the store's host is not
    /// the store.
    bool isTrustedOrigin(const QUrl &url) const;

private:
    QUrl m_store;
};

namespace mrvlite {

/// The host of an address; empty when the text has none.
QString getDomainFromUrl(const QString &url);

bool isSameOrigin(const QUrl &a, const QUrl &b);

} // namespace mrvlite
