#pragma once

#include "os/messagewindow.h"
#include "os/ownerlock.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

// One shell runs on a profile: the one that holds the lock on the profile's file "halix.lock",
// which names the address where it takes the arguments of later starts.

/// What a start finds on its profile: the lock that makes it the profile's shell, the shell that
/// runs there, or one line that says why it can have neither.
using ProfileClaim =
    std::variant<std::unique_ptr<os::OwnerLock>, std::unique_ptr<os::MessageWindow>, QString>;

/// Waits, until the deadline, for a shell that is starting to say where it takes requests.
ProfileClaim claimProfile(const QString &profile, const QDeadlineTimer &deadline);

/// Gives a later start's arguments to the running shell. Empty, or why it did not take them.
QString handOver(os::MessageWindow &shell, const QStringList &arguments,
                 const QDeadlineTimer &deadline);

/// Has the window take the arguments of later starts, from the profile's lock.
bool listenForLaterStarts(os::MessageWindowHost &window, os::OwnerLock &lock);

/// The arguments that a copy-data message of the window carries; nullopt for another message.
std::optional<QStringList> laterStartArguments(quint64 kind, const QByteArray &data);
