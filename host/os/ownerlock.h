#pragma once

#include <QByteArray>
#include <QString>

namespace os {

/// An exclusive lock on a file in a folder of the user's own, held until this object or its
/// process ends, however that ends. Only the owner of the folder can take it: the file is the
/// owner's, mode 0600, and another user can neither open it nor lock it. The holder may write a
/// short note in the file, such as where it takes messages, which others read while it holds.
class OwnerLock
{
public:
    enum class State { Held, HeldByAnother, Refused };

    /// Does not wait. Creates the file when it is missing; a note left by an earlier holder is
    /// dropped as the lock is taken.
    explicit OwnerLock(const QString &path);
    ~OwnerLock();
    Q_DISABLE_COPY_MOVE(OwnerLock)

    State state() const { return m_state; }
    /// When refused: why, in one line.
    QString error() const { return m_error; }
    /// Replaces the note; only while held. One line, written whole.
    bool publish(const QByteArray &note);

    /// The note of the file's holder; empty until it has written one whole, or when the file
    /// cannot be read.
    static QByteArray note(const QString &path);

private:
    /// Empty, or why the lock cannot be had.
    QString take(const QString &path);
    void refuse(const QString &error);

    int m_file = -1;
    State m_state = State::Refused;
    QString m_error;
};

} // namespace os
