#include "kbexilcommonjsapi.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "mrvlite/util/kxloggerlite.h"

#include <QDateTime>
#include <QDialog>
#include <QUrl>
#include <QUrlQuery>

namespace {

void reportPayWindowShow(const QString &moduleName, const QVariantMap &args)
{
    const IKBexilAccountService *account = getBexilAccountService();
    KEventParams report{{"mod_name", moduleName},
                        {"userid", account ? account->userId() : QString()},
                        {"side", "web"}};

    const QVariantMap info = args.value("reportInfo").toMap();
    for (const char *key : {"vip_type", "resid", "res_type", "respid", "reason", "win_type"})
        report.insert(key, info.value(key).toString());

    const QUrlQuery query(QUrl(args.value("url").toString()));
    for (const char *key : {"csource", "position"}) {
        if (query.hasQueryItem(key))
            report.insert(key, query.queryItemValue(key, QUrl::FullyDecoded));
    }
    KBexilUtils::reportEvent("bexil_pay_win_show", report);
}

} // namespace

void KBexilCommonJsApi::openBexilUnifyPayDlg(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (!mayOpenPayWindow(args))
        return;
    openPayWindow(args, getModuleName().replace('_', '-'), this,
                  "KBexilCommonJsApi::openBexilUnifyPayDlg");

    if (getModuleName() == "bexil_font" || getModuleName() == "bexil_gradient") {
        if (IBexilUserInfo *userInfo = getBexilUserInfo())
            userInfo->refresh();
    }
}

bool KBexilCommonJsApi::mayOpenPayWindow(const QVariantMap &args) const
{
    return QDateTime::currentMSecsSinceEpoch() >= m_payWindowBlockedUntilMs
           && !args.value("url").toString().isEmpty();
}

void KBexilCommonJsApi::blockPayWindow(qint64 milliseconds)
{
    m_payWindowBlockedUntilMs = QDateTime::currentMSecsSinceEpoch() + milliseconds;
}

void KBexilCommonJsApi::openPayWindow(const QVariantMap &args, const QString &moduleName,
                                      QObject *listener, const QString &logTag)
{
    if (args.value("bReport").toBool())
        reportPayWindowShow(getModuleName(), args);

    if (IKBexilCoreLite *core = getBexilCoreLite()) {
        core->openUnifyPayWindow(args.value("url").toString(), moduleName, getParentWidget(),
                                 listener, args);
    } else {
        KxLoggerLite::writeWarning(logTag, "bexilcorelite is nullptr");
    }
}

void KBexilCommonJsApi::openFontLicenseDlg(KxWebViewJSContext &context)
{
    IKBexilCoreLite *core = getBexilCoreLite();
    if (!core)
        return;
    QDialog *dialog = core->createFontLicenseDialog(
        KHalixApplication::instance()->currentMainWindow(), context.getValue("resType").toString());
    // This object may be gone when the dialog ends; the context is the caller's.
    setResult(context, QVariantMap{{"code", dialog->exec()}});
}
