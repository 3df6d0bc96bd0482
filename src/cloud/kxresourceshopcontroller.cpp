/*
 * Decides whether the shop and other plugin pages can be opened, and opens them in one of several
 * ways. openPage() chooses by "openmode": a popup goes to the host's app runner through
 * runAppByHost(), and an embedded page is added to a window once its plugin has loaded.
 * openSplitResourceShop() first picks the mode from the settings, then takes either openPage() or
 * the task pane. The helpers that return a string return an error text, and an empty one means
 * success. No state is kept here apart from the stored modes.
 */
#include "kxresourceshopcontroller.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/pageopening.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixapprunner.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/settings.h"

#include <algorithm>

namespace {

constexpr char kShopPlugin[] = "kbexilresource";
constexpr char kShopAppId[] = "bexilresourceshop";
constexpr char kSymbolDialogAppId[] = "symbolDlg";
constexpr const char *kSplitShopAppIds[] = {"picture_resourceshop", "wordart_resourceshop",
                                            "textbox_resourceshop"};

bool equalsIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// Whether the id names a split shop, ignoring case.
bool isSplitShop(const QString &appId)
{
    return std::any_of(std::begin(kSplitShopAppIds), std::end(kSplitShopAppIds),
                       [&](const char *id) { return equalsIgnoringCase(appId, id); });
}

/// The same for a split shop's id followed by more, such as its "_split" form.
bool startsWithSplitShop(const QString &appId)
{
    return std::any_of(std::begin(kSplitShopAppIds), std::end(kSplitShopAppIds),
                       [&](const char *id) { return appId.startsWith(id, Qt::CaseInsensitive); });
}

// The plugin must be configured, and the app manager must exist and know the app.
bool isInstalled(const QString &pluginName, const QString &appId)
{
    const KAppMgr *manager = KAppMgr::getInstance();
    return KBexilUtils::isPluginConfigured(pluginName) && manager && manager->getApp(appId);
}

// True means only that the run was queued, not that the app has started. The slot is looked up by
// name and argument types at run time, so a change to its signature shows up as false here and not
// as a build error.
bool queueAppRun(const QString &appId, const QString &entry, const QVariantMap &request)
{
    KHalixAppRunner *runner = KHalixApplication::instance()->halixAppRunner();
    return runner
           && QMetaObject::invokeMethod(runner, "on_processHost_halixRunApp", Qt::QueuedConnection,
                                        Q_ARG(QString, appId), Q_ARG(QString, entry),
                                        Q_ARG(QString, KAppContext::switchMapToString(request)));
}

// For "picture_resourceshop" the key is "kbexilresource/split/picture_resourceshop/mode".
QString splitModeKey(const QString &appId)
{
    return QString("%1/split/%2/mode").arg(kShopPlugin, appId);
}

} // namespace

bool KxResourceShopController::isResourceShopAvailable()
{
    return isInstalled(kShopPlugin, kShopAppId);
}

bool KxResourceShopController::openResourceShop(const QVariantMap &request)
{
    const QString entry = request.value("entry").toString();
    // The app type may come from the request or, failing that, from the component the program runs
    // as.
    const bool hasAppType =
        !request.value("appType").toString().isEmpty() || !KBexilUtils::componentName().isEmpty();
    const bool hasAction = !request.value("action").toString().isEmpty();
    return isResourceShopAvailable() && !entry.isEmpty() && hasAppType && hasAction
           && queueAppRun(kShopAppId, entry, request);
}

// The open mode is filled in apart from the result: a request with an app id gets "popup" even
// when that app is not installed. The resource shop itself is turned down before the mode is
// touched.
bool KxResourceShopController::getPageEnabled(const QVariantMap &request, QString &openMode)
{
    const QString pluginName = request.value("pluginName").toString();
    const QString appId = request.value("appId").toString();
    if (equalsIgnoringCase(pluginName, kShopPlugin) && equalsIgnoringCase(appId, kShopAppId))
        return false;
    if (!appId.isEmpty()) {
        openMode = "popup";
        return appId != kSymbolDialogAppId && isInstalled(pluginName, appId);
    }
    if (!request.value("command").toString().isEmpty())
        openMode = "taskpane";
    return false;
}

bool KxResourceShopController::openPage(const QVariantMap &request, QString &error,
                                        QObject *requester)
{
    QVariantMap opening = request;
    // "picture_resourceshop" becomes "picture_resourceshop_split". openPopup() therefore has to
    // compare by prefix to recognise a split shop, and it refuses both forms.
    if (const QString appId = request.value("appId").toString(); isSplitShop(appId))
        opening.insert("appId", appId + "_split");

    const QString mode = request.value("openmode").toString();
    if (mode.isEmpty())
        error = "open mode is empty";
    else if (equalsIgnoringCase(mode, "popup"))
        error = openPopup(opening);
    else if (equalsIgnoringCase(mode, "taskpane"))
        error.clear();
    else if (equalsIgnoringCase(mode, "emedd"))
        error = openPluginPage(opening, requester);
    return error.isEmpty();
}

QString KxResourceShopController::openPopup(const QVariantMap &request)
{
    const QString appId = request.value("appId").toString();
    if (equalsIgnoringCase(appId, kSymbolDialogAppId))
        return "symbolDlg Exec error";
    // The home shell has no popup for a split shop.
    if (startsWithSplitShop(appId))
        return "runApp failed";
    return runAppByHost(request);
}

// Success means that the run was queued, so an app that fails to start later is not reported here.
QString KxResourceShopController::runAppByHost(const QVariantMap &request)
{
    const QString entry = request.value("entry").toString();
    if (entry.isEmpty())
        return "entry cannot be empty";
    if (!queueAppRun(request.value("appId").toString(), entry, request))
        return "on_processHost_halixRunApp error";
    return {};
}

QString KxResourceShopController::openPluginPage(const QVariantMap &request, QObject *requester)
{
    // The values are given by position and must follow the order of the fields in
    // PluginPageRequest.
    const PluginPageRequest page{request.value("pageMoveToNext").toBool(), buildQuery(request),
                                 request.value("type").toString(),
                                 request.value("pluginName").toString()};
    // Loading ends later, so an empty error says that it was begun, not that the page is shown.
    if (page.pluginName.isEmpty() || !loadPlugin(page, requester))
        return "OpenPluginBexilCommonPage failed";
    return {};
}

bool KxResourceShopController::loadPlugin(const PluginPageRequest &request, QObject *requester)
{
    IBexilNetWork *network = getBexilNetWork();
    if (!network)
        return false;
    // A guard is null both when there was no requester and when the requester has been destroyed
    // since. isAnonymous keeps the two apart: the page is shown in the first case and dropped in
    // the second. The request is copied, as the callback may outlive this call.
    const auto onEnd = [request, isAnonymous = !requester,
                        guard = QPointer<QObject>(requester)](bool loaded) {
        if (loaded && (isAnonymous || guard))
            showPluginPage(request, guard);
    };
    network->loadPlugin(request.pluginName, onEnd, {});
    return true;
}

void KxResourceShopController::showPluginPage(const PluginPageRequest &request, QObject *requester)
{
    const KHalixPage *page = addCurrentPage(KHalixApplication::instance()->mainWindowFor(requester),
                                            KHalixPluginWidget::convertWidgetType(request.pageType),
                                            pageFromCommand(request.query));
    if (request.moveToNext)
        moveTabBehind(tabOfPage(page), requester);
}

// A shop without a stored mode opens as a popup.
int KxResourceShopController::getOpenSplitResourceShopMode(const QString &appId)
{
    return orx::KPluginsSettings().value(splitModeKey(appId), PopupMode).toInt();
}

bool KxResourceShopController::setOpenSplitResourceShopMode(const QString &appId, int mode)
{
    return orx::KPluginsSettings().store(splitModeKey(appId), mode);
}

bool KxResourceShopController::openSplitResourceShop(const QString &appId,
                                                     const QVariantMap &request)
{
    const int mode = getOpenSplitResourceShopMode(appId);
    QVariantMap opening = request;
    opening.insert("appId", appId);

    // Either of the two flags is enough to override the stored mode for this one call; the setting
    // stays as it is.
    if (mode == PopupMode || request.value("forcePopupMode").toBool()
        || request.value("forcePopup").toBool()) {
        // The runner receives the request as one string, so the nested map goes in as JSON text.
        // Without an "extra" it is the text of an empty map.
        opening.insert("extra", JsonHelper::variantMapSerialize(request.value("extra").toMap()));
        opening.insert("openmode", "popup");
        // The error text ends here; the caller learns only whether the page was opened.
        QString error;
        return openPage(opening, error, nullptr);
    }
    opening.insert("openmode", "taskpane");
    // A stored value that is neither of the two modes opens nothing and gives false.
    return mode == TaskpaneMode && openBexilResourceTaskpane(opening);
}
