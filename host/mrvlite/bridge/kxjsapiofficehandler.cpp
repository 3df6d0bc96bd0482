#include "kxjsapiofficehandler.h"

#include "kxcommonjsapi.h"

void KxJSApiOfficeHandler::getAppInfo(KxWebViewJSContext &context)
{
    setResult(context, mrvlite::KxCommonJsApi::getAppInfo());
}
