/*
 * Paints a placeholder page whose colours are looked up anew at each paint, so a repaint is enough
 * to take up a changed skin.
 */
#include "waitingwidgets.h"

#include "kdrawhelper.h"

#include <QPainter>

void KLiteSkeletonWaitingWidgetBase::refresh()
{
    update();
}

void KCefCacheLoadingWidget::paintEvent(QPaintEvent * /*event*/)
{
    constexpr int kMargin = 32;
    constexpr int kLineHeight = 16;
    const QString className = metaObject()->className();

    QPainter painter(this);
    painter.fillRect(rect(), KDrawHelper::getColorFromTheme(className, "background"));
    int top = kMargin;
    // In a widget 264 wide, 200 remain between the margins, and the bars are 80, 200, 200 and 140
    // wide.
    for (const qreal share : {0.4, 1.0, 1.0, 0.7}) {
        painter.fillRect(QRectF(kMargin, top, (width() - 2 * kMargin) * share, kLineHeight),
                         KDrawHelper::getColorFromTheme(className, "border"));
        top += 2 * kLineHeight;
    }
}
