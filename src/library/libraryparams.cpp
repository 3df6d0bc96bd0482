#include "libraryparams.h"

#include "common/kbexilutils.h"
#include "common/pageopening.h"
#include "common/pageutils.h"
#include "mrvlite/app/kappmgr.h"
#include "mrvlite/util/jsonhelper.h"
#include "pagehost/pagerequests.h"

#include <QUrlQuery>

#include <optional>

namespace {

std::optional<QString> takeItem(QUrlQuery &query, const QString &key)
{
    if (!query.hasQueryItem(key))
        return std::nullopt;
    const QString value = query.queryItemValue(key);
    query.removeQueryItem(key);
    return value;
}

QString takeHexItem(QUrlQuery &query, const QString &key)
{
    return textFromHex(takeItem(query, key).value_or(QString()));
}

/// Empty unless the text is a JSON object.
QVariantMap mapFromJson(const QString &text)
{
    return JsonHelper::convertStringToQJson(text).toVariantMap();
}

QString hexJson(const QVariantMap &map)
{
    return hexFromText(JsonHelper::variantMapSerialize(map));
}

void readAddress(LibraryPageParams &params, const QUrlQuery &query)
{
    QUrl url(textFromHex(query.queryItemValue("fullUrl")));
    if (url.scheme() == "http" || url.scheme() == "https") {
        url.setHost(QUrl(params.address).host());
        if (url.isValid())
            params.address = url.toString();
    }
    if (params.collectSource.isEmpty())
        params.collectSource = QUrlQuery(QUrl(params.address)).queryItemValue("collect_source");
}

bool readInfo(LibraryPageParams &params, QUrlQuery &query)
{
    const QString json = takeHexItem(query, "info");
    if (json.isEmpty())
        return false;
    params.info = mapFromJson(json);
    return true;
}

bool readEndReport(LibraryPageParams &params, QUrlQuery &query)
{
    const QVariantMap report = mapFromJson(takeHexItem(query, "endReport"));
    if (report.value("event").toString().isEmpty() || report.value("data").toMap().isEmpty())
        return false;
    params.endReport = report;
    return true;
}

void readAction(LibraryPageParams &params, QUrlQuery &query)
{
    const std::optional<QString> action = takeItem(query, "action");
    if (!action)
        return;
    params.action = *action;
    const auto items = query.queryItems();
    for (const auto &[key, value] : items)
        params.actionParams.insert(key, value);
}

QString withCollectSource(const QString &address, const QString &source)
{
    QUrl url(address);
    QUrlQuery query(url);
    query.addQueryItem("collect_source", source);
    url.setQuery(query);
    return url.toString();
}

} // namespace

ParamNews parsePageParams(LibraryPageParams &params, const QString &text, const QString &libraryUrl)
{
    QUrlQuery query(text);
    while (query.hasQueryItem("pageFrom"))
        query.setQuery(takeHexItem(query, "pageFrom"));
    if (params.address.isEmpty())
        params.address = libraryUrl;
    if (query.isEmpty())
        return {};

    readAddress(params, query);
    params.appName = takeItem(query, "appName").value_or(params.appName);
    ParamNews news;
    news.hasInfo = readInfo(params, query);
    news.hasEndReport = readEndReport(params, query);
    readAction(params, query);
    return news;
}

QStringList parseAppCenterParams(LibraryPageParams &params, const KAppContext &context)
{
    params.address = KBexilUtils::getLoadedAppString(context.appId, "webappUrl");
    if (!params.address.isEmpty()) {
        params.collectSource = context.source;
        params.address = withCollectSource(params.address, context.source);
    }
    params.appName = context.appId;

    QStringList texts;
    const QString notifyParams = context.params.value("notifyParams").toString();
    if (context.appId == KAppMgr::kLibraryAppId)
        texts.append(withClientEntrance(notifyParams, clientEntranceName(context)));
    else if (!notifyParams.isEmpty())
        texts.append(notifyParams);
    if (context.params.contains("params"))
        texts.append(context.params.value("params").toString());
    return texts;
}

QString previewPageCommand(const QString &url, QVariantMap info)
{
    // The new page always finds an "mb" in its information, if only a null one.
    const QVariantMap material = info["mb"].toMap();
    const QVariantMap stay{{"entry1", "txsrch"},
                           {"page_name", "library_read"},
                           {"material_name", material.value("name")},
                           {"material_id", material.value("id")}};
    const QVariantMap report{{"event", "bexil_bexilstore_stay"}, {"data", stay}};
    return pageFromCommand(QString("fullUrl=%1&info=%2&endReport=%3")
                               .arg(hexFromText(url), hexJson(info), hexJson(report)));
}
