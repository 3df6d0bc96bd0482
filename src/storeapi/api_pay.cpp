#include "khalixbexilapi.h"

#include "common/replies.h"
#include "mrvlite/util/jsonhelper.h"

namespace {

/// A double click opens one window.
constexpr qint64 kPayWindowHoldMs = 500;
constexpr char kCloseListenerId[] = "jsListenCloseID";

} // namespace

void KHalixBexilAPI::openBexilUnifyPayDlg(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (!mayOpenPayWindow(args))
        return;
    blockPayWindow(kPayWindowHoldMs);
    setProperty(kCloseListenerId, args.value(kCloseListenerId).toString());
    openPayWindow(args, getModuleName().replace('-', '_'),
                  args.value("bListenClose").toBool() ? this : nullptr,
                  "KHalixBexilAPI::openBexilUnifyPayDlg");
}

void KHalixBexilAPI::onBexilUnifyPayClosed()
{
    QVariantMap result;
    if (const QObject *window = sender())
        result.insert(kCloseListenerId, window->property(kCloseListenerId));
    callbackToJS("bexilUnifyPayClosed", JsonHelper::variantMapSerialize(okReply(result)));
}
