#pragma once

#include <QFile>
#include <QString>

#include <optional>

namespace tolmar {

/// One state of a file on the disk. The change time is set by the kernel alone, so an edit that
/// keeps the size and puts the modification time back (a restore, `touch -r`, `cp -p`) still shows.
struct FileStamp
{
    qint64 size = 0;
    /// Nanoseconds since the epoch, both.
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp &other) const;
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

/// Of a regular file at the path itself, not through a link; nothing for anything else.
std::optional<FileStamp> fileStampOf(const QString &path);

/// What a writer found at its target when it chose it, and so all it may replace there: nothing,
/// or one file as it was then. It travels with the request to the rename, however long that takes.
struct JudgedTarget
{
    /// Empty when the target was free.
    std::optional<FileStamp> replaceable;
};

enum class Placing { Done, TargetChanged, Failed };

/// Renames `from` to `target` while the target is as judged, still the very file that was judged
/// replaceable, or free. Anything else there (a file saved meanwhile, a link) stays, and `from`
/// too. Failed leaves the reason in errno. What changes between the test of a replaceable
/// file and the rename is left to chance, as anywhere a file is replaced; a free target is taken
/// in one step where the file system can.
Placing placeAsJudged(const QString &from, const QString &target, const JudgedTarget &judged);

/// Writes the bytes beside the target, under a hidden name, with these permissions besides the
/// usual ones, and puts them in place as placeAsJudged does; nothing of them stays on a failure.
Placing writeAsJudged(const QString &target, const QByteArray &bytes, const JudgedTarget &judged,
                      QFile::Permissions extraPermissions = {});

} // namespace tolmar
