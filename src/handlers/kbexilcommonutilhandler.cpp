#include "kbexilcommonutilhandler.h"

#include "common/apprunreport.h"
#include "common/kbexilutils.h"
#include "common/replies.h"
#include "common/visiblepaths.h"
#include "mrvlite/app/kappcontext.h"
#include "mrvlite/bridge/kxwebviewasynjsobject.h"
#include "orx/ksafe.h"
#include "requiredarguments.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

namespace {

constexpr char kOpenAppOperation[] = "KBexilCommonUtilHandler::openApp";

void replyStatus(KxWebViewJSContext &context, bool status, QVariantMap details = {})
{
    details.insert("status", status ? "true" : "false");
    KxWebViewJSApiHandler::setResult(context, QVariantMap{{"result", details}});
}

void replyAppMissing(KxWebViewJSContext &context)
{
    replyStatus(context, false, {{"message", "plugin not found."}});
}

/// An installed plug-in's own configuration holds over what the app says about it.
QVariantMap dependencyFlags(const QString &appId, const QStringList &keys)
{
    const QString pluginName = KBexilUtils::getAppString(appId, "pluginName");
    const QVariantMap declared = KBexilUtils::getAppVariant(appId, "pluginDependParams").toMap();
    const bool isInstalled = KBexilUtils::isAddonFolderExist(pluginName);

    QVariantMap flags;
    for (const QString &key : keys) {
        QString value = declared.value(key).toString();
        if (isInstalled)
            value = flagText(KBexilUtils::isPluginCfgFlagSet(pluginName, key, "./cfg.ini"));
        if (!value.isEmpty())
            flags.insert(key, value);
    }
    return flags;
}

/// Empty when the app has no address, or the page adds nothing to it.
QString fullAppUrl(const QString &appUrl, const QString &suffix, const QVariantMap &queryItems)
{
    if (appUrl.isEmpty() || (suffix.isEmpty() && queryItems.isEmpty()))
        return {};
    if (!suffix.isEmpty())
        return appUrl + suffix;

    QUrl url(appUrl);
    QUrlQuery query(url);
    for (auto it = queryItems.begin(); it != queryItems.end(); ++it) {
        if (const QString value = it->toString(); !value.isEmpty()) {
            query.removeAllQueryItems(it.key());
            query.addQueryItem(it.key(), value);
        }
    }
    url.setQuery(query);
    return url.toString();
}

} // namespace

void KBexilCommonUtilHandler::canOpenApp(KxWebViewJSContext &context)
{
    if (!requireArguments(context, {kRequiredAppId}))
        return;
    const QString appId = context.getValue("appId").toString();
    if (!KBexilUtils::checkAppLoaded(appId)) {
        replyAppMissing(context);
        return;
    }
    const QStringList keys = context.getValue("dependParams").toStringList();
    replyStatus(context, true, {{"dependParams", dependencyFlags(appId, keys)}});
}

void KBexilCommonUtilHandler::openApp(KxWebViewJSContext &context)
{
    if (!requireArguments(context, {kRequiredAppId}))
        return;
    const QString appId = context.getValue("appId").toString();
    if (!requireArguments(context, {{"src", "src can not be empty."}})) {
        reportAppRunOnce(appId, kOpenAppOperation, "failed, no src", {});
        return;
    }
    const QString source = context.getValue("src").toString();
    if (!KBexilUtils::checkAppLoaded(appId)) {
        reportAppRunOnce(appId, kOpenAppOperation, appRunResultText(AppObjectIsNull), source);
        replyAppMissing(context);
        return;
    }

    const QSharedPointer<KAppContext> run = buildAppContext(parseContextArgs(context));
    reportAppRun(run->params, appId, kOpenAppOperation, "success", source);
    KBexilUtils::runApp(appId, run);
    replyStatus(context, true);
}

QSharedPointer<KAppContext> KBexilCommonUtilHandler::buildAppContext(const QVariantMap &args)
{
    auto run = QSharedPointer<KAppContext>::create();
    run->appId = args.value("appId").toString();
    run->source = args.value("src").toString();
    run->params = args.value("appParams").toMap();
    run->params.remove({});
    run->cmdLine = run->params.value("cmdLine").toString();
    run->entrance = run->params.value("entrance").toInt();
    if (const KxWebViewAsynJSObject *api = jsObject(); api && api->container())
        run->owner = api->container()->webView();

    const QString url =
        fullAppUrl(KBexilUtils::getAppString(run->appId, "webappUrl"),
                   args.value("urlParams").toString(), args.value("urlQueryParams").toMap());
    if (!url.isEmpty())
        run->params.insert("fullUrl", url);
    return run;
}

void KBexilCommonUtilHandler::isFileExist(KxWebViewJSContext &context)
{
    if (!requireArguments(context, {{"path", "path can not be empty."}}))
        return;
    QString named = context.getValue("path").toString();
    if (QFileInfo(named).path() == ".")
        named.prepend(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + '/');

    if (const QString path = visiblepaths::visiblePath(named);
        !path.isEmpty() && QFileInfo(path).isFile())
        setResult(context, {{"bexist", 1}, {"filePath", path}});
    else
        setResult(context, QVariantMap{{"bexist", 0}});
}

void KBexilCommonUtilHandler::innerOpenUrl(KxWebViewJSContext &context)
{
    if (orx::ksafe::KProcess::checkUrl(context.getValue("url").toString()))
        KxJSApiUtilHandler::innerOpenUrl(context);
}
