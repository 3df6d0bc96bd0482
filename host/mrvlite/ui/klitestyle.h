#pragma once

#include <QRect>

class KLiteStyle
{
public:
    /// The display's scale in steps of a quarter, at least 1.
    static qreal dpi();

    static int dpiScaled(int length);
    static QSize dpiScaledSize(const QSize &size);
    static QRect dpiScaledRect(const QRect &rect);
};
