#include "kxcommonjsapi.h"

#include "mrvlite/app/kaccount.h"
#include "mrvlite/ui/klogindialog.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/journal.h"

#include <QUuid>

namespace mrvlite {

void KxCommonJsApi::onVipInfoChange(const QVariantMap &info)
{
    callbackToJS("onVipInfoChange", JsonHelper::variantMapSerialize(info));
}

void KxCommonJsApi::login(KxWebViewJSContext &context)
{
    m_confirmId = QUuid::createUuid().toString(QUuid::Id128);
    orx::journal::action("login", {{"confirmId", m_confirmId}});
    // Pages keep calling while the dialog is up, and one dialog is enough for all of them.
    static QPointer<QDialog> dialog;
    if (!dialog && !KAccount::instance()->isLoggedIn()) {
        dialog = new KLoginDialog(getParentWidget());
        connect(this, &QObject::destroyed, dialog, &QDialog::reject);
        dialog->exec();
        delete dialog;
    }
    checkUserLogin(context);
}

void KxCommonJsApi::logout(KxWebViewJSContext &context)
{
    orx::journal::action("logout");
    if (KAccount::instance()->logout())
        checkUserLogin(context);
    else
        setResult(context, {{g_str_callstatus, g_str_error}, {g_str_errormsg, "logout failed"}});
}

void KxCommonJsApi::checkUserLogin(KxWebViewJSContext &context)
{
    setResult(context,
              {{g_str_callstatus, g_str_ok}, {"result", KAccount::instance()->isLoggedIn()}});
}

void KxCommonJsApi::getUserInfoCookie(KxWebViewJSContext &context)
{
    setResult(context, {{g_str_callstatus, g_str_ok}, {"result", KAccount::instance()->cookies()}});
}

void KxCommonJsApi::getUserLoginInfo(KxWebViewJSContext &context)
{
    const KAccount *account = KAccount::instance();
    const QVariantMap info{{"loggedIn", account->isLoggedIn()}, {"userId", account->userId()}};
    setResult(context, {{g_str_callstatus, g_str_ok}, {"result", info}});
}

} // namespace mrvlite
