#include "kbexilcommondragablewidget.h"

#include "mrvlite/ui/klitestyle.h"

#include <QApplication>

void KBexilCommonDragableWidget::startDrag()
{
    m_dragging = false;
    emit dragWidget(Qt::LeftButton, m_pressPosition);
}

void KBexilCommonDragableWidget::onDragWidget()
{
    m_pressPosition = QCursor::pos();
    m_dragging = true;
}

void KBexilCommonDragableWidget::onSetDragArea(const QRect &area)
{
    const bool isScaled = KLiteStyle::dpi() >= 1.5 || (container() && container()->isScaled());
    m_dragArea = isScaled ? KLiteStyle::dpiScaledRect(area) : area;
}

void KBexilCommonDragableWidget::onCefViewMouseLButtonUp(const QPoint & /*position*/)
{
    m_dragging = false;
}

void KBexilCommonDragableWidget::onCefViewMouseMove(const QPoint & /*position*/)
{
    const int distance = (m_pressPosition - QCursor::pos()).manhattanLength();
    if (m_dragging && distance > QApplication::startDragDistance())
        startDrag();
}

void KBexilCommonWebDiaglog::onKeyBoardEvent(int modifiers, int key, int type)
{
    KBexilCommonDragableWidget::onKeyBoardEvent(modifiers, key, type);
}
