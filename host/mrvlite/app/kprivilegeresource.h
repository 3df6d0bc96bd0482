#pragma once

#include <QVariantMap>

/// The suite's privilege service. This host sells no privileges, and only records the request.
class KPrivilegeResource
{
public:
    static void getInsufficientSennotConfig(const QString &channelCode, const QString &from,
                                            const QVariantMap &extraData, bool noCache,
                                            int timeOut);
};
