#include "khalixpluginwidget.h"

namespace {

using Type = KHalixPluginWidget::WidgetType;

constexpr KHalixPageKind kPageKinds[] = {
    {Type::Home, "pageHome", "halix", "Home"},
    {Type::Document, "pageDocument", "document", "Document"},
    {Type::Writer, "pageWriter", "document", "Writer"},
    {Type::Spreadsheet, "pageSpreadsheet", "document", "Spreadsheet"},
    {Type::Presentation, "pagePresentation", "document", "Presentation"},
    {Type::App, "pageApp", "app", "App"},
    {Type::Browser, "pageBrowser", "link", "Web link"},
    {Type::Store, "pageBexil", "store", nullptr},
    {Type::Diagram, "pageDiagram", "app", "Diagram"},
    {Type::MindMap, "pageMindMap", "app", "Mind map"},
    {Type::Template, "pageBexilTemplate", "template", nullptr},
    {Type::CloudDocs, "pageCloudDocs", "document", "Cloud document"},
    {Type::LiteEditor, "pageBexilLiteEditor", "app", "Lite editor"},
    {Type::ChuangKit, "pageChuangKit", "app", "ChuangKit"},
    {Type::Banber, "pageBanber", "app", "Banber"},
    {Type::Resume, "pageResume", "app", "Resume"},
    {Type::ThirdApp, "pageBexilThirdApp", "app", "Partner app"},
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

bool KHalixPluginWidget::isEditorType(WidgetType type)
{
    return type == Type::Writer || type == Type::Spreadsheet || type == Type::Presentation;
}

const KHalixPageKind *KHalixPageKind::of(Type type)
{
    for (const KHalixPageKind &kind : kPageKinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}
