#pragma once

#include <QString>

/// Where a page may have the add-on write, and what: only where the user chose, and only files of
/// the kind that the page asked for. Every folder and file that a page names passes here, and so
/// does every folder that a page stored earlier, each time it is used, and the folder that a
/// writer really writes in; whoever writes uses the path handed back, never the one the page gave.
namespace pagefolders {

/// The settings prefixes of the template folders that pages store: the store's and the library's.
inline constexpr char kStoreFolderPrefix[] = "";
inline constexpr char kLibraryFolderPrefix[] = "Paglo";

/// The common setting that holds a page's template folder.
QString templateFolderKey(const QString &prefix);

/// What a page asks to have written.
enum class FileKind { Template, Picture, Icon };

/// Whether a file of this name may be written for a page as this kind, as browsers name what they
/// download: one path element that does not begin with "." and whose suffix is the kind's: a
/// document that the suite opens (orx::documents::editorFor) for a template, a picture type for a
/// picture, ".ico", ".png", ".svg" or ".xpm" for an icon. Launchers, scripts and settings are none.
bool isNameOfKind(const QString &name, FileKind kind);

/// The folder's clean path (without "." and ".."), when files may go into it, or a folder below
/// it, on a page's word: it is the default template folder or a folder that the user picked in a
/// folder dialog, or lies inside one of these both as spelled and where its links lead, and the
/// host allows downloads there (orx::dirs::forbidsDownloadsIn). A folder that holds the home
/// folder is never one, nor any other folder of the profile: not the fonts, the shortcut icons,
/// the settings or the data. Empty when refused; a relative path is refused. The folder need not
/// exist.
QString writableFolder(const QString &folder);

/// As above, for a folder that one of a page's own downloads goes into (the template's folder
/// named after its address, a picture's, the icons'): the template folder of the page of this
/// prefix (templateFolder) is one more folder that it may lie inside.
QString writableFolder(const QString &folder, const QString &prefix);

/// The template folder that the page of this prefix stored, while files may still go there: a
/// folder that writableFolder allows, or else one that was stored before picks were remembered
/// and that the host allows. Such an older folder serves this page alone, as its folder, and
/// lets no other folder pass; once the page stores another, it is gone. Empty when there is none.
QString templateFolder(const QString &prefix);

/// The file's clean path when its name is of the kind (isNameOfKind), and it is one path element
/// in a folder that writableFolder allows, or the very file that the user chose in a save dialog;
/// empty otherwise.
QString writableFile(const QString &path, FileKind kind);

/// Remember, in the profile, a folder that the user picked in a folder dialog, or a file that the
/// user chose to save in a save dialog (which opens no more than that file). Only a dialog's
/// answer comes here, never a page's text.
void rememberUserChoice(const QString &folder);
void rememberUserFileChoice(const QString &path);

} // namespace pagefolders
