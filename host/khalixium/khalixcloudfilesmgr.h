#pragma once

#include <QObject>
#include <QVariantMap>

/// Opens the signed-in user's cloud files.
class KHalixCloudFilesMgr : public QObject
{
public:
    /// Opens the file that "fileid" names in the current main window, when `orx::ksafe::mayOpen`
    /// lets it. A failure is only logged.
    void downloadAndOpen(const QVariantMap &request);
};
