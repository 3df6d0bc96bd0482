#pragma once

#include <QString>

/// A desktop shortcut to be created.
struct DesktopShortcutInfo
{
    QString name; ///< without a suffix
    QString arguments;
    /// Where a downloaded icon goes: by default into the icon cache, named as in its address.
    QString iconFileName;
    QString iconFolder;
    QString iconPath; ///< an icon that is on disk already
    QString description;
};

/// What an existing shortcut starts, or why that is not known.
struct DesktopShortcutTarget
{
    QString error;
    QString target;
    QString arguments;
    QString iconPath;
    int iconIndex = 0;
};
