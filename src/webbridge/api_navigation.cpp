#include "kbexilcommonjsapi.h"

#include "cloud/kxresourceshopcontroller.h"
#include "common/kbexilutils.h"
#include "common/replies.h"
#include "handlers/kbexiljsutilhandler.h"
#include "khalixium/khalixqlxpage.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/ksafe.h"

#include <QDir>
#include <QUrl>

namespace {

using WidgetType = KHalixPage::WidgetType;

/// Why the shop cannot be opened for these arguments; empty when it can.
QString resourceShopRefusal(const QVariantMap &args)
{
    if (args.value("type").toString() == "taskpane")
        return "taskpane cannot use";
    if (!KxResourceShopController::isResourceShopAvailable())
        return "plugin cannot use";
    if (args.value("entry").toString().isEmpty())
        return "entry cannot be empty";
    return {};
}

/// Null for an unknown component name, and for an editor without a page.
KHalixQlxPage *findEditorPage(const QString &component)
{
    static const QHash<QString, WidgetType> types{{"writer", WidgetType::Writer},
                                                  {"sq", WidgetType::Spreadsheet},
                                                  {"pvx", WidgetType::Presentation}};
    return KHalixQlxPage::first(types.value(component, WidgetType::Unknown));
}

} // namespace

void KBexilCommonJsApi::openBexilPage(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    QString error;
    if (args.isEmpty())
        error = "args empty";
    else
        KxResourceShopController::openPage(args, error, this);
    setResult(context, resultMessageReply(error.isEmpty(), error));
}

void KBexilCommonJsApi::getBexilPageEnabled(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty()) {
        setResult(context, codeResultReply(false, "args empty"));
        return;
    }
    QString openMode;
    const bool enabled = KxResourceShopController::getPageEnabled(args, openMode);
    const QJsonObject result{{"ret", enabled}, {"openmode", openMode}};
    setResult(context, codeResultReply(enabled, JsonHelper::convertQJsonToString(result)));
}

void KBexilCommonJsApi::getBexilResourceShopInfo(KxWebViewJSContext &context)
{
    const bool shop = KxResourceShopController::isResourceShopAvailable();
    setResult(context, {{"result", shop}, {"shop", shop}, {"taskpane", false}});
}

void KBexilCommonJsApi::openBexilResourceShop(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (const QString refusal = resourceShopRefusal(args); !refusal.isEmpty()) {
        setResult(context, resultMessageReply(false, refusal));
        return;
    }
    QVariantMap request{
        {"entry", args.value("entry").toString()},
        {"action", args.value("action", "home").toString()},
        {"appType", args.value("apptype", KBexilUtils::componentName()).toString()}};
    if (args.value("forcePopupMode").toString() == "1")
        request.insert("forcePopupMode", "1");

    beforeOpenBexilResourceShop();
    setResult(context, resultMessageReply(KxResourceShopController::openResourceShop(request), {}));
}

void KBexilCommonJsApi::openHalixPluginPage(KxWebViewJSContext &context)
{
    if (auto *handler = qobject_cast<KBexilJsUtilHandler *>(findHandler("bexil.util.").second))
        handler->openHalixPluginPage(context);
}

void KBexilCommonJsApi::openLocalPath(KxWebViewJSContext &context)
{
    // Exactly one slash leads: none would mean the working folder, and two another machine.
    const QString path = QDir::cleanPath('/' + context.getValue("path").toString());
    const bool opened = orx::ksafe::openOnDesktop(QUrl::fromLocalFile(path)).isEmpty();
    setResult(context, QVariantMap{{"open", opened}});
}

void KBexilCommonJsApi::notifyComponentMsg(KxWebViewJSContext &context)
{
    KHalixQlxPage *page = findEditorPage(context.getValue("targetPage").toString());
    if (page) {
        const QVariantMap data = context.getValue("data").toMap();
        QMap<QString, QString> message;
        for (auto it = data.begin(); it != data.end(); ++it)
            message.insert(it.key(), it->toString());
        message.insert("funcEntry", "kbexiljsapi");
        page->notifyAppcenterMsg(message);
    }
    setResult(context, QVariantMap{{"result", page != nullptr}});
}
