#pragma once

#include "fontinstaller.h"

#include <QObject>

#include <functional>

using FontInstalled = std::function<void(FontInstallResult result)>;

/// Sweeps what the installs of killed processes left, off the GUI thread and before any install of
/// this process; only the first call does anything. Returns at once.
void sweepFontInstallLeftovers();

/// Runs installOnlineFont() off the GUI thread, after every install that was asked for before it in
/// this process, then `then` on the GUI thread with the result, unless `receiver` is gone by then.
/// An install whose receiver goes before it begins never begins, and only deletes its package; one
/// whose receiver goes while it runs places no font. The package is held for its install from
/// now on (InstallHold), so that no sweep takes it.
/// Once the application has shut down, nothing is installed, the package is deleted and `then`
/// gets NotUnpacked.
void installOnlineFontLater(const OnlineFontInfo &font, const QString &package, QObject *receiver,
                            FontInstalled then);
