#pragma once

#include <QWidget>

/// Whatever the central area can show, known by its widget type.
class KHalixPluginWidget : public QWidget
{
    Q_OBJECT

public:
    enum class WidgetType {
        Unknown = -1,
        Home = 1,
        Document = 2,
        Writer = 3,
        Spreadsheet = 4,
        Presentation = 5,
        App = 10,
        Browser = 11,
        Store = 15,
        Diagram = 21,
        MindMap = 27,
        Template = 37,
        CloudDocs = 48,
        LiteEditor = 59,
        ChuangKit = 60,
        Banber = 61,
        Resume = 62,
        ThirdApp = 63,
        Library = 70,
    };

    using QWidget::QWidget;

    virtual WidgetType type() const = 0;

    /// From a page-type name to its type (Unknown for any other text), and back.
    static WidgetType convertWidgetType(const QString &name);
    static QString convertWidgetType(WidgetType type);
    /// Whether the type is the writer's, the spreadsheet's or the presentation program's.
    static bool isEditorType(WidgetType type);
};

/// How the suite presents one type of page.
struct KHalixPageKind
{
    KHalixPluginWidget::WidgetType type;
    const char *name;
    const char *iconName;
    /// The heading of the plain tab that stands for a page of the suite; null for an add-on's page.
    const char *standInTitle;

    /// Null for a type that the suite does not know.
    static const KHalixPageKind *of(KHalixPluginWidget::WidgetType type);
};
