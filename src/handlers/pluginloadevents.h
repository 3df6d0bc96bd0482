#pragma once

#include <QString>

class KxWebViewAsynJSObject;

// The named events by which a page follows the load of a plug-in whose page it has asked for.

void sendPluginLoadProgress(KxWebViewAsynJSObject *api, const QString &name, double fraction);
void sendPluginLoadComplete(KxWebViewAsynJSObject *api, const QString &name);
void sendPluginLoadFailed(KxWebViewAsynJSObject *api, const QString &name);
