#pragma once

#include <QString>

/// Where a page may have the add-on write: only where the user chose. Every folder and file that a
/// page names passes here, and so does every folder that a page stored earlier, each time it is
/// used; whoever writes uses the path handed back, never the one the page gave.
namespace pagefolders {

/// The settings prefixes of the template folders that pages store: the store's and the library's.
inline constexpr char kStoreFolderPrefix[] = "";
inline constexpr char kLibraryFolderPrefix[] = "Paglo";

/// The common setting that holds a page's template folder.
QString templateFolderKey(const QString &prefix);

/// The folder's clean path (without "." and ".."), when files may go into it, or a folder below
/// it, on a page's word: it is the default template folder, the template folder that a page has
/// stored, a folder that the user picked in a folder dialog, or lies inside one of these, and the
/// host allows downloads there (orx::dirs::forbidsDownloadsIn). No other folder of the profile is
/// ever one: not the fonts, the shortcut icons, the settings or the data. Empty when refused; a
/// relative path is refused. The folder need not exist.
QString writableFolder(const QString &folder);

/// The file's clean path when its name is one path element in a folder that writableFolder
/// allows, or when it is the very file that the user chose in a save dialog; empty otherwise.
QString writableFile(const QString &path);

/// Remember, in the profile, a folder that the user picked in a folder dialog, or a file that the
/// user chose to save in a save dialog (which opens no more than that file). Only a dialog's
/// answer comes here, never a page's text.
void rememberUserChoice(const QString &folder);
void rememberUserFileChoice(const QString &path);

} // namespace pagefolders
