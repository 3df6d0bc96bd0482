#include "kxbexilresourcehandler.h"

#include "cloud/kxresourceshopcontroller.h"
#include "common/replies.h"
#include "requiredarguments.h"

namespace {

QString appIdOf(const KxWebViewJSContext &context)
{
    return context.getValue("appId").toString();
}

void replyOk(KxWebViewJSContext &context, const QVariant &result)
{
    QVariantMap reply = okReply(result);
    reply.insert(g_str_errormsg, g_str_ok);
    KxWebViewJSApiHandler::setResult(context, reply);
}

} // namespace

void KxBexilResourceHandler::openSplitResourceShop(KxWebViewJSContext &context)
{
    if (!requireArguments(context, {kRequiredAppId}))
        return;
    emit beforeOpenResourceShop();
    replyOk(context, KxResourceShopController::openSplitResourceShop(appIdOf(context),
                                                                     parseContextArgs(context)));
}

void KxBexilResourceHandler::setOpenSplitResourceShopMode(KxWebViewJSContext &context)
{
    if (!requireArguments(context, {kRequiredAppId}))
        return;
    const QVariantMap args = parseContextArgs(context);
    if (!args.contains("mode")) {
        setResult(context, errorReply("mode can not be empty."));
        return;
    }
    if (KxResourceShopController::setOpenSplitResourceShopMode(appIdOf(context),
                                                               args.value("mode").toInt()))
        replyOk(context, true);
    else
        setResult(context, errorReply("mode can not be stored."));
}

void KxBexilResourceHandler::getOpenSplitResourceShopMode(KxWebViewJSContext &context)
{
    if (requireArguments(context, {kRequiredAppId}))
        replyOk(context, KxResourceShopController::getOpenSplitResourceShopMode(appIdOf(context)));
}
