#pragma once

#include "orx/settings.h"

/// The bounds of what pages keep in the plug-in settings. Each write rewrites the whole file and
/// each reader reads it whole, so pages keep only small values there, and not many.
namespace pagevalues {

/// Characters of a key, and of a value.
constexpr int kMaxLength = 4 * 1024;
/// Keys in the file, the add-on's own included. A page may always change a key that is there.
constexpr int kMaxKeys = 128;

/// Stores the value under the key of the settings' current group when both stay within the
/// bounds; false when they do not, and when the file cannot be written. GUI thread only.
bool store(orx::KIniSettings &settings, const QString &key, const QString &value);

} // namespace pagevalues
