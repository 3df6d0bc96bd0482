#pragma once

#include "kbexilcommonwebwidget.h"

/// A web widget whose page can drag the window. Whoever builds one connects its slots.
class KBexilCommonDragableWidget : public KBexilCommonWebWidget
{
    Q_OBJECT

public:
    using KBexilCommonWebWidget::KBexilCommonWebWidget;

    QRect dragArea() const { return m_dragArea; }

signals:
    void dragWidget(uint buttons, const QPoint &pressPosition);

protected:
    /// Leaves the rest of the drag to whoever listens to dragWidget.
    virtual void startDrag();

private slots:
    void onDragWidget();
    void onSetDragArea(const QRect &area);
    void onCefViewMouseLButtonUp(const QPoint &position);
    void onCefViewMouseMove(const QPoint &position);

private:
    QRect m_dragArea;
    QPoint m_pressPosition;
    bool m_dragging = false;
};

/// The same as the content of a dialog.
class KBexilCommonWebDiaglog : public KBexilCommonDragableWidget
{
    Q_OBJECT

public:
    using KBexilCommonDragableWidget::KBexilCommonDragableWidget;

public slots:
    void onKeyBoardEvent(int modifiers, int key, int type) override;
};
