#pragma once

#include <QUrl>

/// Knows where the store is and whom to trust. One origin answers every domain key.
class KDomainMgr
{
public:
    void setStoreUrl(const QUrl &url);

    /// The address of a service, without a trailing slash.
    QString getDomainUrl(const QString &key) const;

    /// The store's host and the deployment's partners.
    bool isPartnerHost(const QString &host) const;

    /// Whether the address has the store's origin, or is https on a partner host.
    bool isTrustedOrigin(const QUrl &url) const;

private:
    QUrl m_store;
};

namespace mrvlite {

/// The host of an address; empty when the text has none.
QString getDomainFromUrl(const QString &url);

bool isSameOrigin(const QUrl &a, const QUrl &b);

} // namespace mrvlite
