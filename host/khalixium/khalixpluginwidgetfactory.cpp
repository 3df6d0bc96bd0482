#include "khalixpluginwidgetfactory.h"

#include <QMap>

namespace {

struct Registry
{
    QMap<KHalixPluginWidget::WidgetType, KHalixPluginWidgetFactory::Item *> byType;
    QMap<QString, KHalixPluginWidgetFactory::Item *> byStrType;
};

Registry &registry()
{
    static Registry registry;
    return registry;
}

} // namespace

KHalixPluginWidgetFactoryItemBase::KHalixPluginWidgetFactoryItemBase(
    KHalixPluginWidget::WidgetType type, QString strType)
    : m_type(type)
    , m_strType(std::move(strType))
{}

void KHalixPluginWidgetFactory::registerPagePlugin(Item *item)
{
    if (item->type() != KHalixPluginWidget::WidgetType::Unknown)
        registry().byType.insert(item->type(), item);
    else if (!item->strType().isEmpty())
        registry().byStrType.insert(item->strType(), item);
}

void KHalixPluginWidgetFactory::unregisterPagePlugin(Item *item)
{
    if (registry().byType.value(item->type()) == item)
        registry().byType.remove(item->type());
}

void KHalixPluginWidgetFactory::unregisterStrPagePlugin(Item *item)
{
    if (registry().byStrType.value(item->strType()) == item)
        registry().byStrType.remove(item->strType());
}

KHalixPluginWidgetFactory::Item *
KHalixPluginWidgetFactory::item(KHalixPluginWidget::WidgetType type)
{
    if (Item *item = registry().byType.value(type))
        return item;
    return registry().byStrType.value(KHalixPluginWidget::convertWidgetType(type));
}
