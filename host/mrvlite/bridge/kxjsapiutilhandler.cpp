#include "kxjsapiutilhandler.h"

#include <QDesktopServices>
#include <QUrl>

void KxJSApiUtilHandler::innerOpenUrl(KxWebViewJSContext &context)
{
    const bool opened = QDesktopServices::openUrl(context.getValue("url").toString());
    setResult(context, {{g_str_callstatus, g_str_ok}, {"result", opened}});
}
