#pragma once

#include <QString>

// The host's quick-access list ("Home - My Applications"): through its app-store proxy, or else in
// the start page's settings. Both functions answer false for an app that the host does not know.

bool isInQuickAccess(const QString &appId);
bool addToQuickAccess(const QString &appId);
