#include "kxcommonjsapi.h"

#include "mrvlite/app/kaccount.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kbxinfoc.h"
#include "mrvlite/web/kxcommonwebdialog.h"
#include "orx/journal.h"
#include "orx/ksafe.h"
#include "orx/product.h"

#include <QCoreApplication>
#include <QLocale>

namespace mrvlite {
namespace {

constexpr char kStorageFailure[] = "the local storage cannot be written";

void answerStatus(KxWebViewJSContext &context, bool ok, const char *error)
{
    context.result()[g_str_callstatus] = ok ? g_str_ok : g_str_error;
    if (!ok)
        context.result()[g_str_errormsg] = error;
}

/// The call's "key". When it is empty, the call has been answered.
QString requireStorageKey(KxWebViewJSContext &context)
{
    QString key = context.getValue("key").toString();
    if (key.isEmpty())
        answerStatus(context, false, "key is empty");
    return key;
}

} // namespace

KxCommonJsApi::KxCommonJsApi(KxWebViewJsApiRunner *container)
    : KxWebViewAsynJSObject(container)
{
    connect(KAccount::instance(), &KAccount::vipInfoReceived, this,
            &KxCommonJsApi::onVipInfoChange);
}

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
    openLink(context);
}

void KxCommonJsApi::openBexilUnifyPayDlg(KxWebViewJSContext &context)
{
    if (openLink(context))
        orx::journal::action("openUnifyPayWindow", {{"url", context.getValue("url").toString()}});
}

bool KxCommonJsApi::openLink(KxWebViewJSContext &context)
{
    if (!takeOpening()) {
        setResult(context, false);
        return false;
    }
    emit openHalixBrowser(context.getValue("url").toString());
    return true;
}

bool KxCommonJsApi::takeOpening()
{
    KxWebViewJsApiRunner *runner = container();
    return runner && runner->takeOpening();
}

void KxCommonJsApi::openWebDialog(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString url = args.value("url").toString();
    KxCommonWebDialog *dialog = nullptr;
    if (orx::ksafe::KProcess::checkUrl(url) && takeOpening()) {
        dialog = createWebDialog(getParentWidget(), args.value("width", 720).toInt(),
                                 args.value("height", 480).toInt(), args.value("modal").toBool(),
                                 args.value("resizable", true).toBool());
    }
    if (dialog)
        dialog->showPage(url, *container());
    setResult(context, dialog != nullptr);
}

KxLocalStorage *KxCommonJsApi::localStorage()
{
    if (!m_localStorage)
        m_localStorage.emplace(getLocalStoragePath());
    return &*m_localStorage;
}

void KxCommonJsApi::localStorageGet(KxWebViewJSContext &context)
{
    const QString key = requireStorageKey(context);
    if (key.isEmpty())
        return;
    const std::optional<QString> value = localStorage()->webStorageGet(key);
    setResult(context, {{g_str_callstatus, g_str_ok}, {"result", value ? *value : QVariant()}});
}

void KxCommonJsApi::localStorageSet(KxWebViewJSContext &context)
{
    const QString key = requireStorageKey(context);
    if (key.isEmpty())
        return;
    const QVariant value = context.getValue("value", "");
    const QString text = value.type() == QVariant::String
                             ? value.toString()
                             : JsonHelper::convertVariantToString(value);
    const KxLocalStorage::Write write = localStorage()->webStorageSet(key, text);
    answerStatus(context, write == KxLocalStorage::Write::Stored,
                 write == KxLocalStorage::Write::OverQuota ? "the local storage is full"
                                                           : kStorageFailure);
}

void KxCommonJsApi::localStorageRemove(KxWebViewJSContext &context)
{
    const QString key = requireStorageKey(context);
    if (!key.isEmpty())
        answerStatus(context, localStorage()->webStorageDel(key), kStorageFailure);
}

} // namespace mrvlite
