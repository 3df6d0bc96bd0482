#pragma once

#include <QString>

/// Where a page may have the add-on write. Every folder and file that a page names passes here,
/// and so does every folder that a page stored earlier, each time it is used.
namespace pagefolders {

/// Whether files may go into the folder, or a folder below it, on a page's word: one of the
/// add-on's own folders in the profile (templates with their pictures and icons, the shortcut
/// icons, the store fonts), or a folder of the user's in which the host allows downloads, such as
/// the desktop or "~/Documents/Templates". Never another folder of the profile, nor one that the
/// host forbids: the home folder itself, hidden folders, the session's own folders and the
/// system's. It need not exist; a relative path is refused.
bool mayWriteIn(const QString &folder);

/// Whether the file may be written: an absolute path whose name is one path element, in a folder
/// that mayWriteIn allows.
bool mayWrite(const QString &path);

} // namespace pagefolders
