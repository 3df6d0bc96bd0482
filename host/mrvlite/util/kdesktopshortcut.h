#pragma once

#include "tolmar/filestamp.h"

#include <QStringList>

#include <optional>

/// Shortcuts on the user's desktop. The shortcut "NAME.lnk" is the freedesktop launcher
/// "NAME.desktop" here, and starts its target on this process's profile and store. Launchers that
/// somebody else wrote are neither read nor deleted; which launchers may be replaced, the caller
/// judges.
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

    /// The launcher of the shortcut "NAME.lnk"; empty for a name that leaves the desktop folder.
    static QString desktopLauncherPath(const QString &name);

    /// Writes the launcher of "FOLDER/NAME.lnk" (or "FOLDER/NAME.desktop") over only what was
    /// judged to lie there.
    static bool createDesktopShortCut(const Link &link, const QString &linkPath,
                                      const tolmar::JudgedTarget &judged, QString &error);
    /// Fills the target, the arguments and the icon path exactly as they were given.
    static bool resolveDesktopShortcut(const QString &name, Link &link, QString &error);
    static bool deleteDesktopShortcut(const QString &name);
};
