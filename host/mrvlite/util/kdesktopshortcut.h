#pragma once

#include <QStringList>

#include <optional>

/// Shortcuts on the user's desktop. The shortcut "NAME.lnk" is the freedesktop launcher
/// "NAME.desktop" here, and starts its target on this process's profile and store. Launchers that
/// somebody else wrote are neither read, replaced nor deleted.
class KDesktopShortcut
{
public:
    struct Link
    {
        QString target;
        /// Words between blanks, which double quotes may group. No command shell ever sees them.
        QString arguments;
        QString workingDir;
        QString iconPath;
        QString description;
    };

    /// What the shell's own shortcuts start: /run_app /app_id=ID /app_params=TEXT /src=TEXT.
    struct AppLaunch
    {
        QString appId;
        QString params;
        QString source;
    };

    /// Nothing unless the words are those of a shortcut that starts an app.
    static std::optional<AppLaunch> parseAppLaunch(const QStringList &words);
    /// The arguments of each of our launchers on the desktop that start on this profile, as they
    /// were given.
    static QStringList desktopLauncherArguments();

    /// The store that new launchers name. Without one they start on the sample store.
    static void setStoreUrl(const QString &url);

    static bool createDesktopShortCut(const Link &link, const QString &linkPath, QString &error);
    /// Fills the target, the arguments and the icon path exactly as they were given.
    static bool resolveDesktopShortcut(const QString &name, Link &link, QString &error);
    static bool deleteDesktopShortcut(const QString &name);
};
