#pragma once

#include "mrvlite/util/kdesktopshortcut.h"

#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

enum class PageName { Store, Template, Library };

/// What a desktop shortcut asks for.
using AppLaunch = KDesktopShortcut::AppLaunch;

struct Options
{
    QString profile;
    QUrl store; ///< empty for the sample store
    QList<PageName> pages;
    std::optional<AppLaunch> app;
    QString command;
    bool preload = false;
    bool headless = false;
    bool help = false;
};

/// The options, or one line that says what is wrong with the arguments (without the program's
/// name).
std::variant<Options, QString> parseOptions(const QStringList &arguments);

QString usage();
