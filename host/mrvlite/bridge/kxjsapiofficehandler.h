#pragma once

#include "kxwebviewjsapihandler.h"

/// The handler "common.qlxoffice".
class KxJSApiOfficeHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

private slots:
    void getAppInfo(KxWebViewJSContext &context);
};
