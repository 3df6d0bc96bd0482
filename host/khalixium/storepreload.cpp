#include "storepreload.h"

#include "companions/khalixcefpreload/exports.h"
#include "khalixpluginwidget.h"
#include "mrvlite/app/klibraries.h"

using namespace khalixcefpreload;

namespace {

template<typename Function>
Function preloadExport(const char *name)
{
    KLibraries *libraries = KLibraries::getInstance();
    if (!libraries->loadPluginByDllName(kFileName, kPluginName, kFolder))
        return nullptr;
    return reinterpret_cast<Function>(libraries->item(kPluginName)->resolve(name));
}

} // namespace

void reserveStoreBrowser()
{
    if (const auto reserve = preloadExport<ReserveFunction>("ReservePreloadContainer"))
        reserve(kStorePoolKey, storeCachePath());
}

void warmStoreBrowser()
{
    if (const auto warm = preloadExport<WarmFunction>("WarmPreloadContainer"))
        warm(kStorePoolKey, int(KHalixPluginWidget::WidgetType::Store));
}
