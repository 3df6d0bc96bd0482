#include "pluginconfig.h"

#include "dirs.h"
#include "os/modules.h"

namespace orx {

QString getLibFileName(const QString &moduleName)
{
    return moduleName + os::kLibrarySuffix;
}

QString pluginconfig::getPluginPath(const QString &name)
{
    return dirs::frameworks() + "/addons/" + name;
}

} // namespace orx
