#pragma once

#include <QString>

/// The well-known folders, absolute and without a trailing separator.
namespace orx::dirs {

/// Chooses the folder of all state and the folder that holds "addons". Called once, before any
/// other thread runs. False when the profile's folders cannot be created and written.
[[nodiscard]] bool init(const QString &profileDir, const QString &frameworksDir);

QString profile();
QString officeHome();
QString officeData();
QString downloadTemplates();
QString appData();
QString vendorHome();
QString frameworks();
/// Where add-ons keep their caches, by the product that the configuration centre first names.
QString addonData();

/// The program that desktop shortcuts start.
QString compactLaunchExePath();

QString settingsFile(const QString &name);

/// Whether no download may go to the path, by its spelling or by where its links lead: among the
/// suite's code or its settings; and outside the profile, in the home folder itself, in a hidden
/// folder, in the user's configuration, data, state, cache or runtime folders (the start-up folders
/// among them) or in a system folder. Also for a relative path. It need not exist; whoever writes
/// there writes to its clean form (QDir::cleanPath).
bool inBlackDownloadDir(const QString &path);

/// Whether the absolute path lies in the folder or is the folder, both by its spelling and by where
/// its links lead.
bool isInside(const QString &path, const QString &folder);
/// The same, by its spelling or by where its links lead.
bool reaches(const QString &path, const QString &folder);

} // namespace orx::dirs
