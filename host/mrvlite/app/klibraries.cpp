#include "klibraries.h"

#include "kcoreapplication.h"
#include "orx/dirs.h"
#include "orx/pluginconfig.h"

#include <QDir>

KLibraries *KLibraries::getInstance()
{
    return applicationService<KLibraries>();
}

bool KLibraries::loadPluginByDllName(const QString &fileName, const QString &pluginName,
                                     const QString &folder)
{
    if (item(pluginName))
        return true;
    const QDir frameworks(orx::dirs::frameworks());
    auto library = std::make_unique<QLibrary>(
        QDir::cleanPath(frameworks.filePath(folder + '/' + orx::getLibFileName(fileName))));
    if (!library->load())
        return false;
    library->setObjectName(pluginName);
    library.release()->setParent(this);
    return true;
}

QLibrary *KLibraries::item(const QString &pluginName) const
{
    return findChild<QLibrary *>(pluginName);
}
