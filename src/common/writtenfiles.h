#pragma once

#include "tolmar/filestamp.h"

#include <QString>

#include <optional>

/// The files that the add-on wrote into folders where the user's own files lie too: downloads,
/// saved images and icons, and the copies with custom properties. It replaces such a file only
/// while the file is as the add-on left it; any other file at a path that it wants is the user's,
/// and is kept.
///
/// The record lives in the profile ("data/bexilcommon/writtenfiles.json"). It is read once, kept in
/// memory, and written on a thread of the pool; it is read again when another process has written
/// it meanwhile. An entry goes once its folder is there and its file is not, so the files of a disk
/// that is away are known again when it is back. Safe on any thread.
namespace writtenfiles {

struct Record
{
    tolmar::FileStamp stamp;
    /// Lower-case hexadecimal; empty when the add-on did not learn it.
    QString md5;
    /// What the file was written for (see requestKey); empty when that is not known.
    QString request;
};

/// Names one request for a file by what the caller calls the file (a template's name) and its first
/// address: two requests with the same key want the same file.
QString requestKey(const QString &name, const QString &url);

/// Records the file at the path, as it is now, as one that the add-on wrote for the request.
void record(const QString &path, const QString &md5, const QString &request = {});

/// Records the file that the user chose to save over in a save dialog, as it is now: a file that
/// is meant for its path may replace it while it is unchanged, and it is taken for no download.
void recordUsersChoice(const QString &path);

/// The record of the file at the path while it is the add-on's and unchanged since: the same size,
/// times, device and inode, and no link in its place. A file of the user's choice is not the
/// add-on's.
std::optional<Record> unchanged(const QString &path);

/// The same, when the file also serves the request: a numbered file that was written for one
/// request serves no other. A file whose request is not known serves any.
std::optional<Record> unchangedFor(const QString &path, const QString &request);

/// Where a file that is meant for `path` may go, and what it may replace there.
struct Target
{
    QString path;
    tolmar::JudgedTarget judged;
};

/// The path itself when nothing lies there, or the add-on's unchanged file does, or the file that
/// the user chose to save over, unchanged; else the first numbered path ("a(1).docx",
/// "a(2).docx"...) where nothing lies or the add-on's unchanged file for this request does. A
/// numbered file of another request is passed by like a file of the user's.
Target replaceableTarget(const QString &path, const QString &request = {});

/// Whether the file at the path is one that the add-on wrote for this request, unchanged, with
/// this size and MD5: the very file that another task of the same request has just put there.
bool holdsFileFor(const QString &path, qint64 size, const QString &md5, const QString &request);

/// Waits until the record is on the disk, for a process that hands the profile to another.
void flush();

} // namespace writtenfiles
