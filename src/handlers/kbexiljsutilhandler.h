#pragma once

#include "mrvlite/bridge/kxwebviewjsapihandler.h"

/// The handler "bexil.util": plug-in pages and desktop shortcuts. A child of its JS interface.
class KBexilJsUtilHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

public slots:
    void openHalixPluginPage(KxWebViewJSContext &context);
    void creatDesktopShortCut(KxWebViewJSContext &context);
    void resolveDesktopShortCut(KxWebViewJSContext &context);
    void deleteDesktopShortCut(KxWebViewJSContext &context);
    void getPluginFeatureList(KxWebViewJSContext &context);

private:
    void showPluginPage(const QVariantMap &args);
};
