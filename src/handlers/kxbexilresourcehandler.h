#pragma once

#include "mrvlite/bridge/kxwebviewjsapihandler.h"

/// The handler "common.bexilresource": the split resource shops and their stored open modes.
class KxBexilResourceHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

signals:
    void beforeOpenResourceShop();

public slots:
    void openSplitResourceShop(KxWebViewJSContext &context);
    void setOpenSplitResourceShopMode(KxWebViewJSContext &context);
    void getOpenSplitResourceShopMode(KxWebViewJSContext &context);
};
