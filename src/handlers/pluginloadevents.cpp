#include "pluginloadevents.h"

#include "common/pageutils.h"
#include "mrvlite/bridge/kxwebviewasynjsobject.h"

void sendPluginLoadProgress(KxWebViewAsynJSObject *api, const QString &name, double fraction)
{
    api->callbackToJS("pluginloadProgress",
                      jsonObjectToString({{"name", name}, {"progress", int(fraction * 100)}}));
}

void sendPluginLoadComplete(KxWebViewAsynJSObject *api, const QString &name)
{
    api->callbackToJS("pluginloadComplete", jsonObjectToString({{"name", name}}));
}

void sendPluginLoadFailed(KxWebViewAsynJSObject *api, const QString &name)
{
    api->callbackToJS("pluginloadFailed", jsonObjectToString({{"name", name}}));
}
