#pragma once

#include <QString>

namespace orx {

/// The file name of a module on this platform.
QString getLibFileName(const QString &moduleName);

namespace pluginconfig {

/// The folder in which a plug-in is installed with the suite; it need not exist.
QString getPluginPath(const QString &name);

} // namespace pluginconfig
} // namespace orx
