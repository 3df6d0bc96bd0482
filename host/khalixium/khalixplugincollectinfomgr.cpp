#include "khalixplugincollectinfomgr.h"

#include "orx/journal.h"

void KHalixPluginCollectInfoMgr::sendPluginInfoCollect(const QString &plugin,
                                                       const QString &application,
                                                       const QString &action) const
{
    orx::journal::action("sendPluginInfoCollect",
                         {{"plugin", plugin}, {"application", application}, {"action", action}});
}
