#include "library/khalixlibrarypage.h"
#include "pagehost/khalixbexilpage.h"
#include "pagehost/khalixpluginwidgetfactoryitem.h"

// The add-on exports nothing: these objects announce its pages while it is being loaded.
namespace {

using WidgetType = KHalixPluginWidget::WidgetType;

KHalixPluginWidgetFactoryItem<KHalixBexilPage> storePageItem(WidgetType::Store);
KHalixPluginWidgetFactoryItem<KHalixBexilTemplatePage> templatePageItem(WidgetType::Template);
KHalixPluginWidgetFactoryItem<KHalixLibraryPage> libraryPageItem(WidgetType::Library);

} // namespace
