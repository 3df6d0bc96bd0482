#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

/// The store's address with its common query items; empty when the host knows no domains.
QString storePageUrl();

/// The address that the configuration centre gives under "GROUP/url" while web debugging is on.
QString debugPageUrl(const QString &group);

/// Appends "version", "channel", "hdid" and "product" where the address lacks them.
QString addCommonQuery(const QString &url);

/// "qlx", "pvx", "sq", "pdf" or "collection"; "qlx" for an unknown suffix.
QString appTypeForSuffix(const QString &suffix);

/// Whether the suffix is one of the writer, the spreadsheet or the presentation program, or "pdf".
bool isSupportedDocument(const QString &path);

/// Whether Ctrl+Alt+A passes from the browser to the host, as first read in this process.
bool isSupportCtrlAltAKey();
bool readSupportCtrlAltAKey();

QString jsonObjectToString(const QJsonObject &object);

/// Empty unless the bytes are a JSON array.
QJsonArray jsonArrayFromString(const QByteArray &bytes);

/// Each value as text, which is empty for a value that has no text form.
QHash<QString, QString> valuesAsText(const QVariantMap &map);
/// As above, but entries whose text is empty are left out.
QHash<QString, QString> variantMapToStringHash(const QVariantMap &map);

/// The UTF-8 text that the hexadecimal digits spell; other characters are skipped.
QString textFromHex(const QString &digits);
/// The text's UTF-8 bytes in lower-case hexadecimal.
QString hexFromText(const QString &text);
