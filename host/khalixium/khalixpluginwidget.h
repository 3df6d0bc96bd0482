#pragma once

#include <QWidget>

/// Whatever the central area can show, known by its widget type.
class KHalixPluginWidget : public QWidget
{
    Q_OBJECT

public:
    enum class WidgetType {
        Unknown = -1,
        Document = 2,
        App = 3,
        Browser = 11,
        Store = 15,
        Template = 37,
        Library = 70,
    };

    using QWidget::QWidget;

    virtual WidgetType type() const = 0;

    /// From a page-type name to its type (Unknown for any other text), and back.
    static WidgetType convertWidgetType(const QString &name);
    static QString convertWidgetType(WidgetType type);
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
