#include "kdrawhelper.h"

#include "tolmar/files.h"

#include <QIconEngine>
#include <QPainter>
#include <QStyleOption>

namespace {

const QJsonObject &theme()
{
    static const QJsonObject items = tolmar::readJsonFile(":/mrvlite/theme.json");
    return items;
}

QJsonObject themeItem(const QString &className, const QString &key)
{
    const QJsonValue item = theme()[className][key];
    return (item.isObject() ? item : theme()["default"][key]).toObject();
}

class TintedIconEngine : public QIconEngine
{
public:
    TintedIconEngine(QIcon icon, const QColor &color)
        : m_icon(std::move(icon))
        , m_color(color)
    {}

    QIconEngine *clone() const override { return new TintedIconEngine(m_icon, m_color); }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap = m_icon.pixmap(size, mode, state);
        if (pixmap.isNull())
            return pixmap;
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), m_color);
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    QIcon m_icon;
    QColor m_color;
};

} // namespace

QString KDrawHelper::getCurrentSkinNameFromTheme()
{
    return theme()["skinName"].toString();
}

QColor KDrawHelper::getColorFromTheme(const QString &className, const QString &key,
                                      const QColor &defaultColor)
{
    const QColor color(themeItem(className, key).value("color").toString());
    return color.isValid() ? color : defaultColor;
}

QFont KDrawHelper::getFontFromTheme(const QString &className, const QString &key,
                                    const QFont &defaultFont)
{
    QFont font = defaultFont;
    if (const int pixelSize = themeItem(className, key).value("pixelSize").toInt(); pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

QPalette KDrawHelper::getPaletteFromTheme(const QString &className)
{
    QPalette palette(getColorFromTheme(className, "background"));
    palette.setColor(QPalette::Highlight, getColorFromTheme(className, "icon"));
    return palette;
}

QIcon KDrawHelper::loadIcon(const QString &name)
{
    return QIcon(":/mrvlite/icons/" + name + ".svg");
}

QIcon KDrawHelper::bindIconStyleColor(const QIcon &icon, const QString &className)
{
    return QIcon(new TintedIconEngine(icon, getColorFromTheme(className, "icon")));
}

void KDrawHelper::drawBackGround(QPainter &painter, const QStyleOption &option,
                                 const QString &className)
{
    painter.fillRect(option.rect, getColorFromTheme(className, "background"));
}
