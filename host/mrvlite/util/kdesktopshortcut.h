#pragma once

#include <QString>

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

    /// The store that new launchers name. Without one they start on the sample store.
    static void setStoreUrl(const QString &url);

    static bool createDesktopShortCut(const Link &link, const QString &linkPath, QString &error);
    /// Fills the target, the arguments and the icon path exactly as they were given.
    static bool resolveDesktopShortcut(const QString &name, Link &link, QString &error);
    static bool deleteDesktopShortcut(const QString &name);
};
