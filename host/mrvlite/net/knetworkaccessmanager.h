#pragma once

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QVariantMap>

namespace mrvlite {

/// The largest body that a page is given, as it arrives and once it is inflated, and the largest
/// backlog of events that one of its sessions keeps: far above any store answer, and small enough
/// for the bridge to carry.
inline constexpr int kLargestPageBody = 8 * 1024 * 1024;

/// What a reply to a page holds at most until it is read, and what is read of it at once. The
/// network thread waits while it is full, so that no turn of the GUI thread takes in more than this
/// of any reply, however fast the bytes come.
inline constexpr qint64 kPagePieceSize = 64 * 1024;

/// A jar that can add the account's cookies, for trusted origins only. They are never stored in it,
/// so they end with the sign-in.
class KCookieJar : public QNetworkCookieJar
{
public:
    void enableAccountCookies() { m_addsAccountCookies = true; }

    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;
    /// Without the account's.
    QList<QNetworkCookie> storedCookiesForUrl(const QUrl &url) const;

private:
    bool m_addsAccountCookies = false;
};

/// For GET, POST and DELETE requests that a page shapes or that carry the account's cookies.
///
/// Anything but an http or https address fails with ProtocolUnknownError. A header that holds a
/// line break is dropped, and a Cookie header adds to the jar's cookies. Redirects are followed:
/// each address gets the jar's cookies for it, and the request's own credentials stay within its
/// origin.
class KNetworkAccessManager : public QNetworkAccessManager
{
public:
    explicit KNetworkAccessManager(QObject *parent = nullptr);

    KCookieJar *jar() const { return m_jar; }

    /// From now on, a request and each of its redirects go only to trusted origins
    /// (KDomainMgr::isTrustedOrigin); any other address fails with ContentAccessDenied, and
    /// nothing is sent to it. For what a page asks for, which a browser would keep to the page's
    /// own origin.
    void reachTrustedOriginsOnly() { m_trustedOriginsOnly = true; }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *body) override;

private:
    /// Null when the address may not be reached.
    QNetworkReply *sendOnce(Operation operation, QNetworkRequest request, const QByteArray &body);
    bool mayReach(const QUrl &url) const;

    KCookieJar *m_jar;
    bool m_trustedOriginsOnly = false;
};

/// Sets each entry as a header, its value read as text.
void setRawHeaders(QNetworkRequest &request, const QVariantMap &headers);

bool hasLineBreak(const QByteArray &bytes);

/// The cookies of a Cookie header; pairs without a name or a value are left out.
QList<QNetworkCookie> parseCookieHeader(const QString &text);

} // namespace mrvlite
