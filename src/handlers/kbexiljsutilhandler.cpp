#include "kbexiljsutilhandler.h"

#include "common/companions.h"
#include "common/desktopshortcut.h"
#include "common/kbexilutils.h"
#include "common/pageopening.h"
#include "common/pageutils.h"
#include "common/replies.h"
#include "khalixium/kcommonevent.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixcentralarea.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixtabbar.h"
#include "mrvlite/app/kpluginmanager.h"
#include "mrvlite/bridge/kxwebviewasynjsobject.h"
#include "mrvlite/util/ancestors.h"
#include "pluginloadevents.h"
#include "requiredarguments.h"

namespace {

constexpr RequiredArgument kRequiredName{"shortCutName", "shortCutName empty"};
constexpr RequiredArgument kRequiredArguments{"argument", "argument empty"};

/// Closes a page that has asked to make way for the page that it opens. False when it has asked
/// but has no tab to give up, as when it has made way for another page already.
bool closeIfAsked(KHalixPage *caller, const KHalixMainWindow *window)
{
    if (!caller || !caller->property("closeAfterOpen").toBool())
        return true;
    if (window->headerbarType() != KHalixMainWindow::HeaderBarType::SeparateDocuments) {
        KHalixTab *tab = tabOfPage(caller);
        if (!tab)
            return false;
        tab->setAllowReAttachSubwindow(true);
        tab->reAttachSubPage(nullptr);
    }
    QCoreApplication::postEvent(caller, new KCommonEvent);
    return true;
}

QVariantMap featureListReply(const KPlugin *plugin)
{
    Attribute attribute;
    const bool isKnown = plugin && plugin->getLocalAttr(attribute);
    return okReplyWith({{"featureList", isKnown ? attribute.featureList : ""}});
}

} // namespace

void KBexilJsUtilHandler::openHalixPluginPage(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString name = args.value("pluginName").toString();
    if (name.isEmpty() || args.value("pageType").toString().isEmpty()) {
        const QString error =
            name.isEmpty() ? "plugin name can not be empty." : "page type can not be empty.";
        setResult(context, QVariantMap{{"result", errorReply(error)}});
        return;
    }
    IBexilNetWork *network = getBexilNetWork();
    if (!network) {
        sendPluginLoadFailed(jsObject(), name);
        return;
    }

    const QPointer<KBexilJsUtilHandler> self(this);
    const auto onEnd = [self, name, args](bool loaded) {
        if (self && loaded)
            self->showPluginPage(args);
        else if (self)
            sendPluginLoadFailed(self->jsObject(), name);
    };
    network->loadPlugin(name, onEnd, [self, name](double fraction) {
        if (self)
            sendPluginLoadProgress(self->jsObject(), name, fraction);
    });
}

void KBexilJsUtilHandler::showPluginPage(const QVariantMap &args)
{
    const auto type = KHalixPluginWidget::convertWidgetType(args.value("pageType").toString());
    KHalixMainWindow *window = KHalixApplication::instance()->mainWindowFor(this);
    KHalixPage *page =
        window ? window->centralArea()->addPage(type, pageFromCommand(buildQuery(args))) : nullptr;
    if (!page)
        return;
    if (!closeIfAsked(mrvlite::findAncestor<KHalixPage>(this), window)) {
        // Without a tab, nobody could ever close it.
        page->close();
        return;
    }

    showNewPage(window, page);
    if (args.value("pageMoveToNext").toBool())
        moveTabBehind(tabOfPage(page), this);
    sendPluginLoadComplete(jsObject(), args.value("pluginName").toString());
}

void KBexilJsUtilHandler::getPluginFeatureList(KxWebViewJSContext &context)
{
    const QString name = context.getValue("pluginName").toString();
    const QPointer<KPlugin> plugin = KBexilUtils::findPlugin(name);
    if (!plugin) {
        setResult(context, featureListReply(nullptr));
        return;
    }
    IBexilNetWork *network = getBexilNetWork();
    if (!network) {
        setResult(context, errorMessageReply("getBexilNetWork failed"));
        return;
    }

    auto onEnd = [api = QPointer(jsObject()), plugin, context](bool loaded) mutable {
        if (!api)
            return;
        setResult(context, featureListReply(loaded ? plugin.data() : nullptr));
        api->publishResult(context);
    };
    network->loadPlugin(name, onEnd, {});
}

void KBexilJsUtilHandler::creatDesktopShortCut(KxWebViewJSContext &context)
{
    if (!requireArguments(context, {{"callback", "callback empty"},
                                    {"icon", "icon empty"},
                                    kRequiredArguments,
                                    kRequiredName})) {
        return;
    }
    const QVariantMap args = parseContextArgs(context);
    DesktopShortcutInfo info;
    info.name = args.value("shortCutName").toString();
    info.arguments = args.value("argument").toString();
    info.iconFileName = args.value("saveIconName").toString();
    info.iconFolder = args.value("saveIconPath").toString();
    info.description = args.value("description").toString();

    const QString callback = context.getValue("callback").toString();
    KBexilUtils::createDesktopShortCut(
        this, args.value("icon").toString(), info,
        [api = QPointer(jsObject()), callback](bool created, const QString &error) {
            const QVariantMap reply = okReplyWith({{g_str_errormsg, error}, {"success", created}});
            if (api)
                api->callbackToJS(callback, jsonObjectToString(QJsonObject::fromVariantMap(reply)));
        });
}

void KBexilJsUtilHandler::resolveDesktopShortCut(KxWebViewJSContext &context)
{
    if (!requireArguments(context, {kRequiredName, kRequiredArguments}))
        return;
    DesktopShortcutTarget found;
    const bool matches =
        KBexilUtils::resolveDesktopShortCut(context.getValue("shortCutName").toString(), found)
        && found.arguments == context.getValue("argument").toString();
    const QJsonObject targetInfo{{"target", found.target},
                                 {"targetArgument", found.arguments},
                                 {"iconPath", found.iconPath},
                                 {"iconIndex", found.iconIndex}};
    setResult(context, okReplyWith({{"success", matches},
                                    {g_str_errormsg, found.error},
                                    {"targetInfo", jsonObjectToString(targetInfo)}}));
}

void KBexilJsUtilHandler::deleteDesktopShortCut(KxWebViewJSContext &context)
{
    if (!requireArguments(context, {kRequiredName}))
        return;
    QString error;
    const bool deleted =
        KBexilUtils::deleteDesktopShortCut(context.getValue("shortCutName").toString(), error);
    setResult(context, okReplyWith({{"success", deleted}}));
}
