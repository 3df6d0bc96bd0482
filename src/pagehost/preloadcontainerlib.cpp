#include "preloadcontainerlib.h"

#include "companions/khalixcefpreload/exports.h"
#include "mrvlite/app/klibraries.h"

using namespace khalixcefpreload;

PreloadContainerLib::PreloadContainerLib()
{
    KLibraries *libraries = KLibraries::getInstance();
    if (libraries && libraries->loadPluginByDllName(kFileName, kPluginName, kFolder))
        m_library = libraries->item(kPluginName);
}

template<typename Function>
Function PreloadContainerLib::resolve(const char *name) const
{
    return m_library ? reinterpret_cast<Function>(m_library->resolve(name)) : nullptr;
}

KxWebViewContainer *PreloadContainerLib::GetAvailablePreloadHalixContainer(const QString &key) const
{
    const auto take = resolve<TakeFunction>("GetAvailablePreloadHalixContainer");
    return take ? take(key) : nullptr;
}

bool PreloadContainerLib::RecoveryContainer(const QString &key, KxWebViewContainer *container) const
{
    const auto recover = resolve<RecoverFunction>("RecoveryContainer");
    return recover && container && recover(key, container);
}

const PreloadContainerLib &cefPreloadLib()
{
    static const PreloadContainerLib lib;
    return lib;
}
