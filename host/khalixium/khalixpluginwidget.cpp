#include "khalixpluginwidget.h"

namespace {

using Type = KHalixPluginWidget::WidgetType;

constexpr KHalixPageKind kPageKinds[] = {
    {Type::Document, "pageDocument", "document", "Document"},
    {Type::App, "pageApp", "app", "App"},
    {Type::Browser, "pageBrowser", "link", "Web link"},
    {Type::Store, "pageBexil", "store", nullptr},
    {Type::Template, "pageBexilTemplate", "template", nullptr},
    {Type::Library, "pageBexilLibrary", "library", nullptr},
};

} // namespace

Type KHalixPluginWidget::convertWidgetType(const QString &name)
{
    for (const KHalixPageKind &kind : kPageKinds) {
        if (name == kind.name)
            return kind.type;
    }
    return Type::Unknown;
}

QString KHalixPluginWidget::convertWidgetType(WidgetType type)
{
    const KHalixPageKind *kind = KHalixPageKind::of(type);
    return kind ? kind->name : QString();
}

const KHalixPageKind *KHalixPageKind::of(Type type)
{
    for (const KHalixPageKind &kind : kPageKinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}
