#include "kxcommonjsapi.h"

#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kbxinfoc.h"
#include "mrvlite/web/kxcommonwebdialog.h"
#include "orx/ksafe.h"
#include "orx/product.h"

#include <QCoreApplication>
#include <QLocale>

namespace mrvlite {

void KxCommonJsApi::init()
{
    initHandlers();
}

void KxCommonJsApi::onBoardcastCustomMessage(const QString &name, const QString &param)
{
    callbackToJS(name, param);
}

QVariantMap KxCommonJsApi::getAppInfo()
{
    return {{"appName", QCoreApplication::applicationName()},
            {"version", orx::info::version()},
            {"channel", KBxInfoCDetail::getMC()},
            {"hdid", KBxInfoCDetail::getHdid()},
            {"language", QLocale().name()},
            {"platform", "linux"}};
}

QString KxCommonJsApi::formatResult(const QVariant &value)
{
    return JsonHelper::variantMapSerialize({{"result", value}});
}

void KxCommonJsApi::navigateOnNewWidget(KxWebViewJSContext &context)
{
    emit openHalixBrowser(context.getValue("url").toString());
}

void KxCommonJsApi::openWebDialog(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString url = args.value("url").toString();
    KxCommonWebDialog *dialog = nullptr;
    if (orx::ksafe::KProcess::checkUrl(url)) {
        dialog = createWebDialog(getParentWidget(), args.value("width", 720).toInt(),
                                 args.value("height", 480).toInt(), args.value("modal").toBool(),
                                 args.value("resizable", true).toBool());
    }
    if (dialog)
        dialog->showPage(url);
    setResult(context, dialog != nullptr);
}

} // namespace mrvlite
