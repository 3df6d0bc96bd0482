#pragma once

#include "khalixpluginwidget.h"

class KHalixPage;

/// What an add-on registers for one page class. The add-on owns it.
class KHalixPluginWidgetFactoryItemBase
{
public:
    explicit KHalixPluginWidgetFactoryItemBase(KHalixPluginWidget::WidgetType type,
                                               QString strType = {});
    virtual ~KHalixPluginWidgetFactoryItemBase() = default;
    Q_DISABLE_COPY_MOVE(KHalixPluginWidgetFactoryItemBase)

    /// A new page, or null.
    virtual KHalixPage *create(QWidget *parent) = 0;
    /// Whether the page class has a signal, slot or invokable method of this name.
    virtual bool hasMethod(const QString &name) = 0;

    KHalixPluginWidget::WidgetType type() const { return m_type; }
    /// Names an item whose type is Unknown.
    QString strType() const { return m_strType; }

private:
    KHalixPluginWidget::WidgetType m_type;
    QString m_strType;
};

class KHalixPluginWidgetFactory
{
public:
    using Item = KHalixPluginWidgetFactoryItemBase;

    static void registerPagePlugin(Item *item);
    static void unregisterPagePlugin(Item *item);
    static void unregisterStrPagePlugin(Item *item);

    /// Null when nothing is registered for the type.
    static Item *item(KHalixPluginWidget::WidgetType type);
};
