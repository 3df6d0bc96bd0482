#pragma once

#include <QString>

namespace os {

inline constexpr char kLibrarySuffix[] = ".so";

QString executablePath();

/// The file of the library or program that holds this address; empty when none does.
QString modulePathOf(const void *address);

/// The file of the module of this name (without suffix); empty unless the process has it loaded.
QString loadedModulePath(const QString &name);

} // namespace os
