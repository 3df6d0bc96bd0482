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

/// Runs the event loop, deferred deletes included, until the condition holds. False on time-out.
[[nodiscard]] bool waitFor(const std::function<bool()> &condition,
                           std::chrono::milliseconds timeout = std::chrono::seconds(30));

/// A line of the process's status in MiB, such as "VmRSS" or "VmHWM" (its peak).
double memoryMiB(qint64 processId, const QString &field);

} // namespace test
