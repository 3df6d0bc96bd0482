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

/// Whether the path lies among the suite's code or its settings, where no download may go. It need
/// not exist.
bool inBlackDownloadDir(const QString &path);

} // namespace orx::dirs
