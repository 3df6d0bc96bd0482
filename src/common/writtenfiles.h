#pragma once

#include <QString>

#include <optional>

/// The files that the add-on wrote into folders where the user's own files lie too: downloads,
/// saved images and icons, and the copies with custom properties. It replaces such a file only
/// while the file is as the add-on left it; any other file at a path that it wants is the user's,
/// and is kept. The record lives in the profile ("data/bexilcommon/writtenfiles.json") and names
/// only files that still exist. Safe on any thread.
namespace writtenfiles {

struct Record
{
    qint64 size = 0;
    /// Milliseconds since the epoch.
    qint64 modified = 0;
    /// Lower-case hexadecimal; empty when the add-on did not learn it.
    QString md5;
};

/// Records the file at the path, as it is now, as one that the add-on wrote.
void record(const QString &path, const QString &md5);

/// The record of the file at the path while it is the add-on's and unchanged since: the same size
/// and modification time, and no link in its place.
std::optional<Record> unchanged(const QString &path);

/// Where a file that is meant for `path` may be written: the path itself when nothing lies there
/// or the add-on's unchanged file does, else the first numbered path ("a(1).docx", "a(2).docx"...)
/// for which that holds.
QString replaceablePath(const QString &path);

} // namespace writtenfiles
