#pragma once

#include "companions/kbexilcorelite/cloudexports.h"

#include <QObject>

/// Opens the share links of cloud files through the store core's cloud exports. It tries to load
/// the store core once, when it is constructed, and leaves it loaded.
class KxCloudFileProxyExLib : public QObject
{
    Q_OBJECT

public:
    explicit KxCloudFileProxyExLib(QObject *parent);

    /// False, without calling back, when the store core or its export is missing.
    bool openCloudFileSharelink(const QString &fileId, const QString &groupId,
                                SharelinkCallback callback) const;

private:
    void tryInit();
    void load();

    OpenCloudFileSharelinkFunction m_openSharelink = nullptr;
};
