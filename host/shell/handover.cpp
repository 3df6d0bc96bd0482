#include "handover.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

namespace {

constexpr char kLockFile[] = "/halix.lock";
constexpr quint64 kArgumentsMessage = 1;
// A shell that has just taken the lock says where it listens once its application exists.
constexpr int kNoteCheckIntervalMs = 20;

} // namespace

ProfileClaim claimProfile(const QString &profile, const QDeadlineTimer &deadline)
{
    const QString path = profile + kLockFile;
    bool refusedBefore = false;
    for (;;) {
        auto lock = std::make_unique<os::OwnerLock>(path);
        if (lock->state() == os::OwnerLock::State::Held)
            return lock;
        if (lock->state() == os::OwnerLock::State::Refused)
            return lock->error();
        const QString address = QString::fromUtf8(os::OwnerLock::note(path));
        if (!address.isEmpty()) {
            if (auto running = os::MessageWindow::connectTo(address))
                return running;
            // Its holder may just have ended, and the lock be free now.
            if (std::exchange(refusedBefore, true))
                return QString("The shell that runs on %1 takes no requests.").arg(profile);
        } else if (deadline.hasExpired()) {
            return QString("The shell that runs on %1 did not say where it takes requests.")
                .arg(profile);
        } else {
            QThread::msleep(kNoteCheckIntervalMs);
        }
    }
}

QString handOver(os::MessageWindow &shell, const QStringList &arguments,
                 const QDeadlineTimer &deadline)
{
    const QByteArray message =
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    if (message.size() > os::MessageWindowHost::kMaxMessageSize) {
        return QString("The arguments are too long to hand to the shell that runs on this "
                       "profile (%1 bytes at most).")
            .arg(os::MessageWindowHost::kMaxMessageSize);
    }
    const auto timeout = std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0));
    if (shell.sendCopyData(kArgumentsMessage, message, timeout) == os::SendResult::Delivered)
        return {};
    return QString("The shell that runs on this profile (process %1) did not take the request.")
        .arg(shell.handle());
}

bool listenForLaterStarts(os::MessageWindowHost &window, os::OwnerLock &lock)
{
    return window.listen() && lock.publish(window.address().toUtf8());
}

std::optional<QStringList> laterStartArguments(quint64 kind, const QByteArray &data)
{
    if (kind != kArgumentsMessage)
        return std::nullopt;
    return QJsonDocument::fromJson(data).toVariant().toStringList();
}
