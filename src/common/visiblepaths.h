#pragma once

#include <QString>

/// What a page may learn of the disk: whether a path exists, may be read or holds a digest. A page
/// learns that only of the add-on's own files and of the folders where it may have files written;
/// of any other path it learns nothing, not even that the path is there. Every method that tells a
/// page such a thing asks here first, and probes only the path handed back.
namespace visiblepaths {

/// The clean path (without "." and "..") when a page may learn of it: a file that the add-on wrote
/// and that is unchanged since (writtenfiles::unchanged), or a file or folder that lies in a folder
/// that pagefolders::writableFolder allows, that folder included. Empty otherwise, and for a
/// relative path. The path need not exist.
QString visiblePath(const QString &path);

} // namespace visiblepaths
