#include "kprivilegeresource.h"

#include "orx/journal.h"

void KPrivilegeResource::getInsufficientSennotConfig(const QString &channelCode,
                                                     const QString &from,
                                                     const QVariantMap &extraData, bool noCache,
                                                     int timeOut)
{
    orx::journal::action("getInsufficientSennotConfig",
                         {{"channelCode", channelCode},
                          {"from", from},
                          {"extraData", QJsonObject::fromVariantMap(extraData)},
                          {"noCache", noCache},
                          {"timeOut", timeOut}});
}
