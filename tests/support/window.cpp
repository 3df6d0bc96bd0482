#include "window.h"

#include "khalixium/khalixapplication.h"

#include <QAbstractButton>
#include <QLabel>

namespace test {

KHalixMainWindow *mainWindow()
{
    KHalixApplication *app = KHalixApplication::instance();
    if (app->mainWindows().isEmpty())
        app->createMainWindow()->show();
    return app->mainWindows().first();
}

KHalixPage *openPage(KHalixPage::WidgetType type, const QString &command)
{
    KHalixPage *page = mainWindow()->centralArea()->addPage(type, command);
    mainWindow()->centralArea()->setCurrentPage(page);
    return page;
}

QStringList tabTitles()
{
    QStringList titles;
    for (int index = 0; index < mainWindow()->tabBar()->count(); ++index)
        titles.append(mainWindow()->tabBar()->tab(index)->text());
    return titles;
}

QStringList visibleTexts(const QWidget *widget)
{
    QStringList texts;
    for (const QWidget *child : widget->findChildren<QWidget *>()) {
        const QString text = child->property("text").toString();
        if (child->isVisibleTo(widget) && !text.isEmpty())
            texts.append(text);
    }
    return texts;
}

void clickButton(const QWidget *widget, const QString &text)
{
    for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(widget) && button->text() == text)
            return button->click();
    }
    ADD_FAILURE() << "no visible button " << text;
}

} // namespace test
