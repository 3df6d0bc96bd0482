#include "filestamp.h"

#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace tolmar {
namespace {

constexpr qint64 kNanoseconds = 1000000000;

qint64 nanosecondsOf(const timespec &time)
{
    return qint64(time.tv_sec) * kNanoseconds + time.tv_nsec;
}

/// Whatever lies at the path, a link or a folder too.
bool isTaken(const QByteArray &path)
{
    struct stat status
    {};
    return lstat(path.constData(), &status) == 0;
}

} // namespace

bool FileStamp::operator==(const FileStamp &other) const
{
    return size == other.size && modifiedNs == other.modifiedNs && changedNs == other.changedNs
           && device == other.device && inode == other.inode;
}

std::optional<FileStamp> fileStampOf(const QString &path)
{
    struct stat status
    {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{qint64(status.st_size), nanosecondsOf(status.st_mtim),
                     nanosecondsOf(status.st_ctim), quint64(status.st_dev), quint64(status.st_ino)};
}

Placing placeAsJudged(const QString &from, const QString &target, const JudgedTarget &judged)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray destination = QFile::encodeName(target);
    if (judged.replaceable && fileStampOf(target) == judged.replaceable) {
        return std::rename(source.constData(), destination.constData()) == 0 ? Placing::Done
                                                                             : Placing::Failed;
    }
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData(), RENAME_NOREPLACE)
        == 0)
        return Placing::Done;
    if (errno == EEXIST)
        return Placing::TargetChanged;
    // Some file systems know no such flag.
    if (errno != EINVAL)
        return Placing::Failed;
    if (isTaken(destination))
        return Placing::TargetChanged;
    return std::rename(source.constData(), destination.constData()) == 0 ? Placing::Done
                                                                         : Placing::Failed;
}

Placing writeAsJudged(const QString &target, const QByteArray &bytes, const JudgedTarget &judged,
                      QFile::Permissions extraPermissions)
{
    // Not a temporary file, which only its owner could read.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128);
    QFile file(QFileInfo(target).absolutePath() + "/.written-" + unique);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Placing::Failed;
    Placing placing = Placing::Failed;
    if (file.write(bytes) == bytes.size() && file.flush()
        && file.setPermissions(file.permissions() | extraPermissions)) {
        placing = placeAsJudged(file.fileName(), target, judged);
    }
    if (placing != Placing::Done)
        file.remove();
    return placing;
}

} // namespace tolmar
