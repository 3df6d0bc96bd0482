#pragma once

#include <QVariantMap>

#include <functional>

// The store core's plain C exports for cloud files. Called on the GUI thread.

/// `info` holds "fileId", "groupId" and "link" on success, or else "errorInfo".
using SharelinkCallback = std::function<void(bool success, const QVariantMap &info)>;

/// Export "OpenCloudFileSharelink". Calls back once, later, unless the application shuts down
/// first.
using OpenCloudFileSharelinkFunction = void (*)(const QString &fileId, const QString &groupId,
                                                SharelinkCallback callback);
