#include "pagerequests.h"

#include "common/pageutils.h"
#include "mrvlite/app/kappmgr.h"
#include "mrvlite/util/jsonhelper.h"

#include <QUrlQuery>

namespace {

QString textOf(const RequestMap &map)
{
    const QString text = map.value("text");
    return map.value("textEncoding") == "hex" ? textFromHex(text) : text;
}

PageRequest actionRequest(const RequestMap &map)
{
    QJsonObject params;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key() != "action")
            params.insert(it.key(), it.key() == "text" ? textOf(map) : it.value());
    }
    return {map.value("action"), params};
}

QString libraryEntranceName(const QString &entrance)
{
    if (entrance == "startupmenu")
        return "startuppz";
    if (entrance == "homepage_box_category")
        return "market";
    if (entrance == "appcenter")
        return "applic_pz";
    if (!entrance.contains("_PrivilegeTab_KListCommand_KxAppcenter_"))
        return entrance;
    const QString component = entrance.section('_', 0, 0);
    return (component == "writer" ? "qlx" : component) + "_pz";
}

/// QUrlQuery reads "%" as the start of an escape, and form decoders read "+" as a blank: both stay
/// themselves only escaped.
QString asQueryValue(QString text)
{
    return text.replace('%', "%25").replace('+', "%2B");
}

} // namespace

void addPairs(RequestMap &map, const QString &text, QChar separator)
{
    const QStringList parts = text.split(separator);
    for (const QString &part : parts) {
        if (const QStringList pieces = part.split('='); pieces.size() == 2)
            map.insert(pieces.first(), pieces.last());
    }
}

QList<RequestMap> parseCommand(QString command)
{
    if (const QString prefix = "messagecenter="; command.startsWith(prefix)) {
        const QString base64 = command.mid(prefix.size()).replace('-', '+').replace('_', '/');
        command = QString::fromUtf8(QByteArray::fromBase64(base64.toLatin1()));
    }

    QList<RequestMap> maps;
    RequestMap map;
    if (command.contains('&')) {
        addPairs(map, command, '&');
        maps.append(map);
    }
    if (command.contains(';')) {
        addPairs(map, command, ';');
        map["text"] = textFromHex(map.value("text"));
        maps.append(map);
    }
    return maps;
}

std::optional<PageRequest> pageRequestFor(const RequestMap &map)
{
    const QString entrance = map.value("client_entrance", "bubble");
    for (const char *action : {"collection_mb_id", "previewid"}) {
        if (map.contains(action) && map.contains("from") && map.contains("app")) {
            return PageRequest{action,
                               {{"id", map.value(action)},
                                {"from", map.value("from")},
                                {"appName", map.value("app")},
                                {"client_entrance", entrance}}};
        }
    }
    if (map.contains("linknomodifyurl")) {
        const QByteArray link = QByteArray::fromHex(map.value("linknomodifyurl").toLatin1());
        return PageRequest{"linknomodifyurl",
                           {{"content", QString::fromLocal8Bit(link)},
                            {"client_entrance", entrance},
                            {"halixbrowser", "true"}}};
    }
    if (map.contains("homepage") || entrance == "public_rclickmenu") {
        return PageRequest{"homepage",
                           {{"client_entrance", entrance},
                            {"client_entrance_order", map.value("order")},
                            {"client_entrance_text", textOf(map)}}};
    }
    if (map.contains("action"))
        return actionRequest(map);
    return std::nullopt;
}

QString urlWithRequest(const QString &storeUrl, const QString &action, const QString &params)
{
    if (action.isEmpty() || params.isEmpty())
        return storeUrl;
    QUrl url(storeUrl);
    QUrlQuery query(url);
    query.addQueryItem("action", asQueryValue(action));
    const QJsonObject members = JsonHelper::convertStringToQJson(params);
    for (auto it = members.begin(); it != members.end(); ++it)
        query.addQueryItem(asQueryValue(it.key()), asQueryValue(it.value().toString("")));
    url.setQuery(query);
    return url.toString() + "#/" + action;
}

QString clientEntranceName(const KAppContext &context)
{
    QString entrance = context.source;
    if (entrance.endsWith("_workspace"))
        entrance = "feats";
    else if (entrance == "public_navgation")
        entrance = "startupmenu";
    else if (entrance == "public_appcenter" || entrance == "home_appcenter_" + context.appId)
        entrance = "appcenter";
    return context.appId == KAppMgr::kLibraryAppId ? libraryEntranceName(entrance) : entrance;
}

QString withClientEntrance(const QString &query, const QString &entrance)
{
    QUrlQuery items(query);
    items.removeQueryItem("client_entrance");
    items.addQueryItem("client_entrance", entrance);
    return items.toString();
}
