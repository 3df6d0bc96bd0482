#pragma once

#include <QByteArray>
#include <QString>

/// The values that differ between deployments, from "settings/deployment.json". Safe on any thread.
namespace orx::deployment {

enum class Key { RsaPublicKey, AesIv, HistoryKey, HistoryIv, FontCacheKey, IconKey };

/// Reads the file, generates the keys of the add-on's own files that it lacks and saves them for
/// the user's eyes only; the keys that the store's service shares are never made up. False when
/// the file is damaged or cannot be written; it is then left as it is.
[[nodiscard]] bool load();

QString filePath();

QByteArray key(Key key);

/// Whether the host is one of "partnerHosts", or lies below one of "partnerDomains".
bool isPartnerHost(const QString &host);

} // namespace orx::deployment
