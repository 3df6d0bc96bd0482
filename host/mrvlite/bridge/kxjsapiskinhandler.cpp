#include "kxjsapiskinhandler.h"

#include "mrvlite/ui/kdrawhelper.h"

void KxJSApiSkinHandler::getSkinColorConfig(KxWebViewJSContext &context)
{
    QVariantMap colors;
    for (const char *name : {"background", "border", "heading", "icon", "text"})
        colors.insert(name, KDrawHelper::getColorFromTheme({}, name).name());
    setResult(context, {{g_str_callstatus, g_str_ok}, {"result", colors}});
}
