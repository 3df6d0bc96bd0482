#pragma once

#include "khalixium/khalixpluginwidgetfactory.h"

#include <QMetaMethod>

/// Keeps a page class registered with the host for as long as it lives.
template<typename Page>
class KHalixPluginWidgetFactoryItem : public KHalixPluginWidgetFactoryItemBase
{
public:
    explicit KHalixPluginWidgetFactoryItem(KHalixPluginWidget::WidgetType type,
                                           const QString &strType = {})
        : KHalixPluginWidgetFactoryItemBase(type, strType)
    {
        KHalixPluginWidgetFactory::registerPagePlugin(this);
    }

    ~KHalixPluginWidgetFactoryItem() override
    {
        if (type() != KHalixPluginWidget::WidgetType::Unknown)
            KHalixPluginWidgetFactory::unregisterPagePlugin(this);
        else if (!strType().isEmpty())
            KHalixPluginWidgetFactory::unregisterStrPagePlugin(this);
    }

    KHalixPage *create(QWidget *parent) override
    {
        try {
            return new Page(parent);
        } catch (...) {
            return nullptr;
        }
    }

    bool hasMethod(const QString &name) override
    {
        const QMetaObject &metaObject = Page::staticMetaObject;
        for (int index = 0; index < metaObject.methodCount(); ++index) {
            if (name == metaObject.method(index).name())
                return true;
        }
        return false;
    }
};
