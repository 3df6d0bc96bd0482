#include "ownerlock.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <tuple>

namespace os {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr int kMaxNoteSize = 4096;

bool isOwnedByUser(const struct stat &status)
{
    return status.st_uid == geteuid();
}

} // namespace

OwnerLock::OwnerLock(const QString &path)
{
    if (const QString error = take(path); !error.isEmpty())
        refuse(error);
}

QString OwnerLock::take(const QString &path)
{
    const QString folderPath = QFileInfo(path).path();
    struct stat folder = {};
    if (stat(QFile::encodeName(folderPath).constData(), &folder) != 0)
        return QString("%1 cannot be written.").arg(folderPath);
    if (!isOwnedByUser(folder))
        return QString("%1 belongs to another user.").arg(folderPath);
    // A link could lead anywhere, and another user's file would be theirs to lock.
    m_file = open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                  kOwnerOnly);
    if (m_file < 0 && errno != ELOOP)
        return QString("%1 cannot be written.").arg(path);
    struct stat file = {};
    if (m_file < 0 || fstat(m_file, &file) != 0 || !S_ISREG(file.st_mode) || !isOwnedByUser(file)) {
        return QString("%1 is not the user's own file.").arg(path);
    }
    // Whoever can read the file could hold the lock.
    if ((file.st_mode & 0777) != kOwnerOnly && fchmod(m_file, kOwnerOnly) != 0)
        return QString("%1 is open to other users.").arg(path);
    if (flock(m_file, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            close(m_file);
            m_file = -1;
            m_state = State::HeldByAnother;
            return {};
        }
        return QString("%1 cannot be locked: %2").arg(path, std::strerror(errno));
    }
    m_state = State::Held;
    std::ignore = ftruncate(m_file, 0);
    return {};
}

OwnerLock::~OwnerLock()
{
    if (m_file >= 0)
        close(m_file);
}

void OwnerLock::refuse(const QString &error)
{
    if (m_file >= 0)
        close(m_file);
    m_file = -1;
    m_state = State::Refused;
    m_error = error;
}

bool OwnerLock::publish(const QByteArray &note)
{
    if (m_state != State::Held || note.contains('\n') || note.size() >= kMaxNoteSize)
        return false;
    // A reader takes only a whole line, so it never sees a note in the middle of its writing.
    const QByteArray line = note + '\n';
    return ftruncate(m_file, 0) == 0
           && pwrite(m_file, line.constData(), size_t(line.size()), 0) == line.size();
}

QByteArray OwnerLock::note(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.read(kMaxNoteSize);
    const int end = text.indexOf('\n');
    return end < 0 ? QByteArray() : text.left(end);
}

} // namespace os
