#pragma once

#include <QString>

// The user's cloud storage is the profile's folder "cloud". Safe on any thread.

QString cloudFolder();

/// The file or folder at this path below the cloud folder. Empty when there is none, or when the
/// path leads out of the cloud folder, be it through a link.
QString cloudEntryPath(const QString &relativePath);

/// The file with this id, which is its path below the cloud folder. Empty when there is none or
/// nobody is signed in.
QString cloudFilePath(const QString &fileId);

/// Whether a file at this path, which need not exist yet, lies in the cloud storage.
bool checkIsCloudFile(const QString &path);
