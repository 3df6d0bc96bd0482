/*
 * Makes Qt values readable in Google Test's messages and provides the wait and the small readings
 * that other helpers build on. Arrays and objects are printed through QJsonValue, so all JSON
 * looks alike.
 */
#include "testing.h"

#include "mrvlite/util/jsonhelper.h"
#include "tolmar/files.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

void PrintTo(const QByteArray &value, std::ostream *stream)
{
    *stream << testing::PrintToString(value.toStdString());
}

void PrintTo(const QJsonArray &value, std::ostream *stream)
{
    PrintTo(QJsonValue(value), stream);
}

void PrintTo(const QJsonObject &value, std::ostream *stream)
{
    PrintTo(QJsonValue(value), stream);
}

// Undefined has no JSON text, and a failure should tell it from null.
void PrintTo(const QJsonValue &value, std::ostream *stream)
{
    *stream << (value.isUndefined() ? "undefined" : JsonHelper::convertVariantToString(value));
}

void PrintTo(const QString &value, std::ostream *stream)
{
    *stream << '"' << value << '"';
}

void PrintTo(const QVariant &value, std::ostream *stream)
{
    *stream << JsonHelper::convertVariantToString(value);
}

std::ostream &operator<<(std::ostream &stream, const QString &value)
{
    return stream << value.toStdString();
}

namespace test {

QJsonValue json(const QString &text)
{
    const std::optional<QJsonValue> value = JsonHelper::parseValue(text);
    EXPECT_TRUE(value) << "not JSON: " << text;
    // The expectation above does not end the function, so text that is not JSON still needs a
    // result.
    return value.value_or(kNoAnswer);
}

bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    // Checked before the deadline, so the condition is tried at least once even with a timeout of
    // zero.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        // Ends each turn after about 1 ms, so that the condition is tried again even when no other
        // event comes.
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
        // The loop above can leave deferred deletes pending that were asked for outside it, so
        // they are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

double memoryMiB(qint64 processId, const QString &field)
{
    const QString status = tolmar::readFile(QString("/proc/%1/status").arg(processId));
    // From "VmRSS: 2048 kB" this takes "2048" and returns 2. A field that is not there gives 0.
    return status.section(field + ':', 1).simplified().section(' ', 0, 0).toDouble() / 1024;
}

} // namespace test
