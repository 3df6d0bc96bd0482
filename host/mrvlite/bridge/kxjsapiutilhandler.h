#pragma once

#include "kxwebviewjsapihandler.h"

/// The base of the handler "common.util".
class KxJSApiUtilHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

public slots:
    /// Hands "url" to the desktop, whatever its scheme; "result" says whether that took it.
    virtual void innerOpenUrl(KxWebViewJSContext &context);
};
