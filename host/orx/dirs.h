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

/// Whether the host lets no download go to the path, by its spelling or by where its links lead:
/// among the suite's code or its settings; and outside the profile, in the home folder itself, in
/// a hidden folder, in the user's configuration, data, state, cache or runtime folders (the
/// start-up folders among them) or in a system folder (removable disks under "/media" and
/// "/run/media" are not). Also for a relative path. It need not exist; whoever writes there writes
/// to its clean form (QDir::cleanPath).
bool forbidsDownloadsIn(const QString &path);

/// Whether the absolute path lies in the folder or is the folder both as spelled (without "." and
/// "..") and where its links lead.
bool isInsideAsSpelledAndResolved(const QString &path, const QString &folder);
/// Whether it does so as spelled, or where its links lead, or both.
bool isInsideAsSpelledOrResolved(const QString &path, const QString &folder);

} // namespace orx::dirs
