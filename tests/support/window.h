#pragma once

#include "khalixium/khalixcentralarea.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixtabbar.h"
#include "support/testing.h"

namespace test {

/// The application's main window, made and shown on first use.
KHalixMainWindow *mainWindow();

/// Adds a page to it and makes it current, which loads it.
KHalixPage *openPage(KHalixPage::WidgetType type, const QString &command = {});

QStringList tabTitles();

/// The texts of the labels and buttons that a user sees in the widget.
QStringList visibleTexts(const QWidget *widget);

/// Clicks the visible button with this text; fails the test when there is none.
void clickButton(const QWidget *widget, const QString &text);

} // namespace test
