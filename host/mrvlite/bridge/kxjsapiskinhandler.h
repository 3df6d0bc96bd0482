#pragma once

#include "kxwebviewjsapihandler.h"

/// The handler "common.skin".
class KxJSApiSkinHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

public slots:
    /// "result" maps the names of the theme's colours to "#rrggbb".
    void getSkinColorConfig(KxWebViewJSContext &context);
};
