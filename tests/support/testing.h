#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>

#include <gmock/gmock.h>

#include <chrono>
#include <functional>

// So that failures are readable.
void PrintTo(const QByteArray &value, std::ostream *stream);
void PrintTo(const QJsonArray &value, std::ostream *stream);
void PrintTo(const QJsonObject &value, std::ostream *stream);
void PrintTo(const QJsonValue &value, std::ostream *stream);
void PrintTo(const QString &value, std::ostream *stream);
void PrintTo(const QVariant &value, std::ostream *stream);
std::ostream &operator<<(std::ostream &stream, const QString &value);

namespace test {

/// What a call that wrote no result answers.
inline const QJsonValue kNoAnswer(QJsonValue::Undefined);

/// The value of a JSON text; fails the test when it is none.
QJsonValue json(const QString &text);

/// How long a test waits for what should come by itself. The sanitizers slow everything down
/// several times, the more so on a busy machine.
#ifdef __SANITIZE_ADDRESS__
inline constexpr std::chrono::seconds kPatience(90);
#else
inline constexpr std::chrono::seconds kPatience(30);
#endif

/// Runs the event loop, deferred deletes included, until the condition holds. False on time-out.
[[nodiscard]] bool waitFor(const std::function<bool()> &condition,
                           std::chrono::milliseconds timeout = kPatience);

/// A line of the process's status in MiB, such as "VmRSS" or "VmHWM" (its peak).
double memoryMiB(qint64 processId, const QString &field);

/// Whether a process's peak memory tells what it held: the address sanitizer holds freed memory
/// back for a while.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kPeakMemoryCounts = false;
#else
inline constexpr bool kPeakMemoryCounts = true;
#endif

} // namespace test
