#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>

class QPainter;
class QStyleOption;

/// Looks things up in the theme (resources/theme.json): by class name, then under "default".
class KDrawHelper
{
public:
    static QString getCurrentSkinNameFromTheme();
    static QColor getColorFromTheme(const QString &className, const QString &key,
                                    const QColor &defaultColor = {});
    static QFont getFontFromTheme(const QString &className, const QString &key,
                                  const QFont &defaultFont = {});
    /// Made of the class's colours "background" and, for selections, "icon".
    static QPalette getPaletteFromTheme(const QString &className);

    static QIcon loadIcon(const QString &name);
    /// The icon, painted in the class's colour "icon".
    static QIcon bindIconStyleColor(const QIcon &icon, const QString &className);

    static void drawBackGround(QPainter &painter, const QStyleOption &option,
                               const QString &className);
};
