#include "journal.h"

#include "dirs.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutex>

#include <cstdio>

namespace orx::journal {
namespace {

constexpr qint64 kRotationSize = 8 << 20;

void append(const char *kind, const QString &name, const QJsonObject &data)
{
    const QJsonObject entry{{"kind", kind}, {"name", name}, {"data", data}};
    const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';

    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    const QString path = filePath();
    if (QFileInfo(path).size() >= kRotationSize)
        std::rename(QFile::encodeName(path), QFile::encodeName(path + ".1"));
    // Opened for each line and written in one piece, since other processes append and rotate too.
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Unbuffered))
        file.write(line);
}

} // namespace

void log(const QString &tag, const QString &level, const QString &text)
{
    append("log", tag, {{"level", level}, {"text", text}});
}

void event(const QString &name, const QJsonObject &data)
{
    append("event", name, data);
}

void action(const QString &operation, const QJsonObject &data)
{
    append("action", operation, data);
}

QString filePath()
{
    return dirs::profile() + "/journal.jsonl";
}

} // namespace orx::journal
