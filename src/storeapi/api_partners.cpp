#include "khalixbexilapi.h"

#include "common/kbexilutils.h"
#include "common/pageopening.h"
#include "common/replies.h"
#include "handlers/pluginloadevents.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixcentralarea.h"
#include "khalixium/khalixmainwindow.h"
#include "mrvlite/app/kpluginmanager.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/settings.h"

#include <QFileInfo>

namespace {

using WidgetType = KHalixPage::WidgetType;

constexpr char kChuangKitPlugin[] = "khalixchuangkit";
constexpr char kResumePlugin[] = "khalixresume";
constexpr char kThirdAppPlugin[] = "khalixthirdapp";

/// On a plug-in that is loading: the page type to open in place of the plug-in's own.
constexpr char kPageNameProperty[] = "pageName";

// A page is launched by the name of its plug-in, or by its type name when it is not that plug-in's
// main page. These two give either name for both.

QString pageTypeOf(const QString &name)
{
    static const QHash<QString, QString> pluginPageTypes{{kChuangKitPlugin, "pageChuangKit"},
                                                         {"khalixbanber", "pageBanber"},
                                                         {kResumePlugin, "pageResume"},
                                                         {kThirdAppPlugin, "pageBexilThirdApp"}};
    return pluginPageTypes.value(name, name);
}

QString pluginNameOf(const QString &name)
{
    static const QHash<QString, QString> liteEditorPageTypes{
        {"pageBexilLiteEditor", kResumePlugin}};
    return liteEditorPageTypes.value(name, name);
}

QString nameOf(const KPlugin *plugin)
{
    return plugin->getProp("name").toString();
}

QString chuangKitFolder()
{
    KPlugin *plugin = KBexilUtils::findPlugin(kChuangKitPlugin);
    if (plugin && plugin->load() == KPlugin::State::Loaded)
        return plugin->localPath();
    QString library;
    KBexilUtils::getAddonDllPath(kChuangKitPlugin, library);
    return QFileInfo(library).path();
}

QVariantMap appFailure(const QString &message)
{
    return {{"state", g_str_error}, {g_str_errormsg, message}};
}

} // namespace

void KHalixBexilAPI::openChuangKitPage(KxWebViewJSContext &context)
{
    openPluginPage(context, kChuangKitPlugin);
}

void KHalixBexilAPI::openResumePage(KxWebViewJSContext &context)
{
    openPluginPage(context, kResumePlugin);
}

void KHalixBexilAPI::openTestPaper(KxWebViewJSContext &context)
{
    openPluginPage(context, kThirdAppPlugin);
}

void KHalixBexilAPI::openLiteEditor(KxWebViewJSContext &context)
{
    openPluginPage(context, KHalixPluginWidget::convertWidgetType(WidgetType::LiteEditor));
}

void KHalixBexilAPI::openPluginPage(const KxWebViewJSContext &context, const QString &name)
{
    if (!KPluginManager::getInstance())
        return;
    if (const QVariantMap args = parseContextArgs(context); !args.isEmpty())
        m_pluginPageQueries.insert(name, buildQuery(args));

    KPlugin *plugin = KBexilUtils::findPlugin(pluginNameOf(name));
    if (!plugin) {
        if (QString library; KBexilUtils::getAddonDllPath(pluginNameOf(name), library))
            onThirdPartyPluginLoadComplete(name);
        return;
    }

    // A page that closed during an earlier load may have left its name behind.
    if (plugin->state() != KPlugin::State::Loading)
        plugin->setProperty(kPageNameProperty, QString());
    const KPlugin::State state = plugin->startLoad();
    if (state == KPlugin::State::Loading)
        followPluginLoad(plugin, name);
    else if (state == KPlugin::State::Loaded)
        onThirdPartyPluginLoadComplete(name);
    else
        sendPluginLoadFailed(this, nameOf(plugin));
}

void KHalixBexilAPI::followPluginLoad(KPlugin *plugin, const QString &name)
{
    if (KHalixPluginWidget::convertWidgetType(name) != WidgetType::Unknown)
        plugin->setProperty(kPageNameProperty, name);
    connect(plugin, &KPlugin::loadSuccess, this, &KHalixBexilAPI::onThirdPartyPluginLoadSuccess,
            Qt::UniqueConnection);
    connect(plugin, &KPlugin::loadFailed, this, &KHalixBexilAPI::onPluginLoadFailed,
            Qt::UniqueConnection);
    connect(plugin, &KPlugin::loadProgress, this, &KHalixBexilAPI::onPluginLoadProgress,
            Qt::UniqueConnection);
}

void KHalixBexilAPI::onPluginLoadProgress(qint64 total, qint64 done)
{
    const auto *plugin = qobject_cast<KPlugin *>(sender());
    if (plugin && total > 0) {
        sendPluginLoadProgress(this, nameOf(plugin),
                               double(qBound<qint64>(0, done, total)) / double(total));
    }
}

void KHalixBexilAPI::onPluginLoadFailed()
{
    auto *plugin = qobject_cast<KPlugin *>(sender());
    if (!plugin)
        return;
    // Or another page's later attempt would open this page's tab as well.
    disconnect(plugin, nullptr, this, nullptr);
    plugin->setProperty(kPageNameProperty, QString());
    sendPluginLoadFailed(this, nameOf(plugin));
}

void KHalixBexilAPI::onThirdPartyPluginLoadSuccess()
{
    auto *plugin = qobject_cast<KPlugin *>(sender());
    if (!plugin)
        return;
    const QString pageName = plugin->property(kPageNameProperty).toString();
    plugin->setProperty(kPageNameProperty, QString());
    onThirdPartyPluginLoadComplete(pageName.isEmpty() ? nameOf(plugin) : pageName);
}

void KHalixBexilAPI::onThirdPartyPluginLoadComplete(const QString &name)
{
    const QString query = m_pluginPageQueries.value(name);
    if (addCurrentPage(KHalixApplication::findRelativeHalixMainWindow(this),
                       KHalixPluginWidget::convertWidgetType(pageTypeOf(name)),
                       query.isEmpty() ? QString() : pageFromCommand(query))) {
        sendPluginLoadComplete(this, pluginNameOf(name));
    }
}

void KHalixBexilAPI::getChuangkitSupportFullUrl(KxWebViewJSContext &context)
{
    setResult(context, callStatusReply(true));
    if (const QString file = chuangKitFolder() + "/cfg.ini"; QFile::exists(file))
        setResult(context,
                  QVariantMap{{"value", orx::KIniSettings(file).value("fullUrl", "0").toString()}});
}

void KHalixBexilAPI::openProcessonPage(KxWebViewJSContext &context)
{
    const QString fileId = context.getValue("fileId").toString();
    const QString groupId = context.getValue("groupId").toString();
    const QString parentId = context.getValue("parentId").toString();
    const QString pageType = context.getValue("pageType").toString();
    const KHalixMainWindow *window = KHalixApplication::findRelativeHalixMainWindow(this);
    if (fileId.isEmpty() || groupId.isEmpty() || parentId.isEmpty() || pageType.isEmpty()
        || !window) {
        return;
    }

    if (KHalixPage *home = window->centralArea()->pageByType(WidgetType::Home))
        QMetaObject::invokeMethod(home, "refresh");

    const QJsonObject params{
        {"fileid", fileId}, {"groupid", groupId}, {"parentid", parentId}, {"newPage", true}};
    const WidgetType type = pageType == "mind" ? WidgetType::MindMap : WidgetType::Diagram;
    if (KHalixPage *page =
            window->centralArea()->addPage(type, JsonHelper::convertQJsonToString(params))) {
        page->openFiles({fileId, groupId});
    }
}

void KHalixBexilAPI::openZhengJianZhao(KxWebViewJSContext &context)
{
    setResult(context, runIdPhotoApp(context.getValue("src").toString()));
}

QVariantMap KHalixBexilAPI::runIdPhotoApp(const QString &source)
{
    const KAppMgr *manager = KAppMgr::getInstance();
    if (!manager)
        return appFailure("KAppMgr is null");
    if (!manager->getApp(kIdPhotoAppId))
        return appFailure("app not exist");
    KAppRunner *runner = manager->getAppRunner();
    if (!runner)
        return appFailure("KAppRunner not exist");

    const auto run = QSharedPointer<KAppContext>::create();
    run->appId = kIdPhotoAppId;
    run->source = source.isEmpty() ? "bexilpage" : source;
    run->owner = KHalixApplication::findRelativeHalixMainWindow(this);
    runner->run(kIdPhotoAppId, run);
    return {{"state", g_str_ok}};
}
