#pragma once

#include "fontinstaller.h"

#include <QObject>

#include <functional>

using FontInstalled = std::function<void(FontInstallResult result)>;

/// Runs installOnlineFont() off the GUI thread, after every install that was asked for before it in
/// this process, then `then` on the GUI thread with the result, unless `receiver` is gone by then.
/// An install whose receiver goes before it begins never begins: its package stays for a later
/// one. Once the application has shut down, nothing is installed and `then` gets NotUnpacked.
void installOnlineFontLater(const OnlineFontInfo &font, QObject *receiver, FontInstalled then);
