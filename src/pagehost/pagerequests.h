#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

class KAppContext;

// From the host's commands and launch contexts to what the web application is asked to show.

using RequestMap = QMap<QString, QString>;

struct PageRequest
{
    QString action;
    QJsonObject params;
};

/// Adds the "key=value" pairs between the separators; a part without exactly one "=" is skipped.
void addPairs(RequestMap &map, const QString &text, QChar separator);

/// A map for each of the forms "a=1&b=2" and "a=1;b=2" that the command has. Either may come as
/// "messagecenter=" and URL-safe Base64.
QList<RequestMap> parseCommand(QString command);

/// Nothing when no rule knows the map.
std::optional<PageRequest> pageRequestFor(const RequestMap &map);

/// The address that opens the web application at a request; `params` is JSON text.
QString urlWithRequest(const QString &storeUrl, const QString &action, const QString &params);

/// Where the user came from, as the web application names it.
QString clientEntranceName(const KAppContext &context);

/// The query text with this "client_entrance" in place of its first one.
QString withClientEntrance(const QString &query, const QString &entrance);
