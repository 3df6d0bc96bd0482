#pragma once

#include <QString>

/// Collects the reports of which plug-in was used for what.
class KHalixPluginCollectInfoMgr
{
public:
    void sendPluginInfoCollect(const QString &plugin, const QString &application,
                               const QString &action) const;
};
