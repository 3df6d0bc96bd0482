#include "partialfile.h"

#include "orx/dirs.h"

#include <QDir>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr char kNamePattern[] = ".halix-%1.part";
constexpr qint64 kWriteBackStep = qint64(4) * 1024 * 1024;

bool tryLock(const QFile &file)
{
    return flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
}

void removeLeftovers(const QDir &folder)
{
    const QStringList names =
        folder.entryList({QString(kNamePattern).arg('*')}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly) && tryLock(file))
            file.remove();
    }
}

/// The folders that creating `folder` would create, deepest first.
QStringList missingFolders(QString folder)
{
    QStringList missing;
    for (; !QFileInfo::exists(folder) && folder != "/"; folder = QFileInfo(folder).path())
        missing.append(folder);
    return missing;
}

} // namespace

PartialFile::PartialFile(QString targetPath, const tolmar::JudgedTarget &judged)
    : m_targetPath(std::move(targetPath))
    , m_judged(judged)
{}

PartialFile::~PartialFile()
{
    if (m_file.isOpen())
        m_file.remove();
    removeCreatedFolders();
}

bool PartialFile::open()
{
    // Some JS methods let a page name the folder, which must not give it the suite's code or keys,
    // nor anything that the user's session reads or runs.
    const QDir folder = QFileInfo(m_targetPath).dir();
    if (m_targetPath.startsWith('/') && orx::dirs::forbidsDownloadsIn(folder.path()))
        return fail("Downloads may not go into this folder: it is the home folder itself, a "
                    "hidden folder, or holds the suite's, the system's or the session's files");
    if (!m_targetPath.startsWith('/'))
        return fail("The folder cannot be created");
    m_createdFolders = missingFolders(folder.path());
    if (!folder.mkpath(folder.path()))
        return fail("The folder cannot be created");
    removeLeftovers(folder);

    const QString unique = QUuid::createUuid().toString(QUuid::Id128);
    m_file.setFileName(folder.filePath(QString(kNamePattern).arg(unique)));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return fail(m_file.errorString());
    // Where the file system has no locks, nobody can take this file for a leftover either.
    tryLock(m_file);
    return true;
}

bool PartialFile::write(const QByteArray &bytes)
{
    if (m_file.write(bytes) != bytes.size()) {
        // Qt gives no reason for a write that stored a part, but does for the next one.
        m_file.write(bytes);
        return fail(m_file.errorString());
    }
    m_size += bytes.size();

    // Lets the disk work while the rest arrives, so that commit() has little to wait for.
    if (const qint64 unsent = m_size - m_sizeSentToDisk; unsent >= kWriteBackStep) {
        sync_file_range(m_file.handle(), m_sizeSentToDisk, unsent, SYNC_FILE_RANGE_WRITE);
        m_sizeSentToDisk = m_size;
    }
    return true;
}

bool PartialFile::commit()
{
    if (fdatasync(m_file.handle()) != 0)
        return fail(qt_error_string(errno));
    // The user may have saved a file there meanwhile, which stays.
    switch (tolmar::placeAsJudged(m_file.fileName(), m_targetPath, m_judged)) {
    case tolmar::Placing::Done:
        m_file.close();
        m_createdFolders.clear();
        return true;
    case tolmar::Placing::TargetChanged:
        m_foundTargetChanged = true;
        return fail("The file at the path changed while it was downloaded");
    case tolmar::Placing::Failed:
        return fail(qt_error_string(errno));
    }
    Q_UNREACHABLE();
}

void PartialFile::removeCreatedFolders()
{
    // rmdir removes only an empty folder, so whatever arrived in one meanwhile keeps it.
    for (const QString &folder : qAsConst(m_createdFolders)) {
        if (!QDir().rmdir(folder))
            break;
    }
    m_createdFolders.clear();
}

bool PartialFile::fail(const QString &reason)
{
    m_errorString = reason;
    return false;
}
