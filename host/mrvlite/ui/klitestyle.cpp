#include "klitestyle.h"

#include <QGuiApplication>
#include <QScreen>

qreal KLiteStyle::dpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qMax(1.0, qRound(screen->logicalDotsPerInch() / 96 * 4) / 4.0) : 1.0;
}

int KLiteStyle::dpiScaled(int length)
{
    return qRound(length * dpi());
}

QSize KLiteStyle::dpiScaledSize(const QSize &size)
{
    return size * dpi();
}

QRect KLiteStyle::dpiScaledRect(const QRect &rect)
{
    return {rect.topLeft() * dpi(), dpiScaledSize(rect.size())};
}
