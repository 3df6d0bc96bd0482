#include "kbexilcommonjsapi.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/moduleidentity.h"
#include "common/replies.h"
#include "handlers/kuserprofessionhelper.h"
#include "mrvlite/app/kprivilegeresource.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kxloggerlite.h"
#include "orx/settings.h"

#include <QDateTime>

namespace {

/// A membership update this close to a change of user is part of that change.
constexpr qint64 kUserChangeEchoMs = 1000;

/// Empty when the host knows no domains.
QString accountInfoUrl()
{
    const bool online = orx::kcmc::support("BexilOnlineUserInfoQuery");
    const QString service = KBexilUtils::getServiceUrl(online ? "ppt_beautify" : "bexilapiqlx");
    if (service.isEmpty())
        return {};
    return service + (online ? "/user/v1/all_info_v6" : "/proxy/client/user/v1/all_info_v6");
}

void initUserInfoService(IBexilUserInfo &userInfo)
{
    if (!userInfo.isSetUp(GetSelfModuleName()))
        userInfo.setUp({GetSelfModuleName(), GetSelfModuleVersion(), accountInfoUrl()});
}

QString describeQuery(const IUserInfoQueryResult &result)
{
    const QString method = "KBexilCommonJsApi::getUserAccountInfoState";
    if (result.success)
        return QString("%1:result queryResult: %2").arg(method, result.state);
    return QString("%1:result error queryResult: %2 respInfo: %3")
        .arg(method, result.state, JsonHelper::variantMapSerialize(result.responseInfo));
}

QString vipInfoSignature(const QVariantMap &info)
{
    QString signature;
    for (auto it = info.begin(); it != info.end(); ++it) {
        if (it.key() != "byPush")
            signature += it.key() + it->toString();
    }
    return signature;
}

} // namespace

void KBexilCommonJsApi::getUserAccountInfoState(KxWebViewJSContext &context)
{
    reportLegacyWebApiUse();
    emit sig_queryUserAccountInfoState();

    IBexilUserInfo *userInfo = getBexilUserInfo();
    if (!userInfo)
        return;
    initUserInfoService(*userInfo);
    const QString callback = context.getValue("callback").toString();
    const auto receiver = [self = QPointer(this), callback](const IUserInfoQueryResult &result) {
        if (self)
            self->onUserAccountInfoResult(callback, result);
    };
    userInfo->queryAccountState(GetSelfModuleName(), receiver,
                                context.getValue("forceUpdate").toBool());
}

void KBexilCommonJsApi::onUserAccountInfoResult(const QString &callback,
                                                const IUserInfoQueryResult &result)
{
    // Pages read a failure from the state, so the call itself is always "ok".
    const QVariantMap reply = okReply(QVariantMap{{"state", result.state}});
    callbackToJS(callback, JsonHelper::variantMapSerialize(reply));
    KxLoggerLite::writeInfo(GetSelfModuleName(), describeQuery(result));
}

void KBexilCommonJsApi::getUserProfessionNew(KxWebViewJSContext &context)
{
    static KUserProfessionHelper helper;
    setResult(context, QVariantMap{{"profession", helper.getProfession()}});
}

void KBexilCommonJsApi::login(KxWebViewJSContext &context)
{
    const QPointer self(this);
    KxCommonJsApi::login(context);
    if (!self)
        return;
    QVariantMap args = parseContextArgs(context);
    args.insert("confirmId", confirmId());
    if (IKBexilAccountService *account = getBexilAccountService())
        account->afterLogin(args);
}

void KBexilCommonJsApi::logout(KxWebViewJSContext &context)
{
    KxCommonJsApi::logout(context);
    if (IKBexilAccountService *account = getBexilAccountService())
        account->afterLogout(parseContextArgs(context));
}

void KBexilCommonJsApi::getInsufficientSennotConfig(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const QString channelCode = args.value("channelCode").toString();
    if (args.isEmpty())
        return setResult(context, errorReply("contextArgs is empty"));
    if (channelCode.isEmpty())
        return setResult(context, errorReply("channelCode is empty"));
    KPrivilegeResource::getInsufficientSennotConfig(
        channelCode, args.value("from").toString(), args.value("extraData").toMap(),
        args.value("noCache").toBool(), args.value("timeOut").toInt());
}

void KBexilCommonJsApi::onUserInfoChange(int /*loginState*/)
{
    m_lastUserInfoChangeMs = QDateTime::currentMSecsSinceEpoch();
}

void KBexilCommonJsApi::onVipInfoChange(const QVariantMap &info)
{
    const IKBexilAccountService *account = getBexilAccountService();
    if (!account || !account->isLoggedIn())
        return;
    if (qAbs(QDateTime::currentMSecsSinceEpoch() - m_lastUserInfoChangeMs) <= kUserChangeEchoMs)
        return;
    const QString signature = vipInfoSignature(info);
    if (std::exchange(m_lastVipInfoSignature, signature) != signature)
        callbackToJS("onVipInfoChange", {});
}
