#pragma once

#include <QWidget>

/// A waiting widget that sketches the page to come in the skin's colours.
class KLiteSkeletonWaitingWidgetBase : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    /// Takes up the colours of a changed skin.
    void refresh();
};

/// The plain one: a heading and a few lines.
class KCefCacheLoadingWidget : public KLiteSkeletonWaitingWidgetBase
{
    Q_OBJECT

public:
    using KLiteSkeletonWaitingWidgetBase::KLiteSkeletonWaitingWidgetBase;

protected:
    void paintEvent(QPaintEvent *event) override;
};
