#include "files.h"

#include "json.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace tolmar {

bool isSinglePathElement(const QString &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/')
           && !name.contains('\\') && !name.contains(QChar::Null);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject readJsonFile(const QString &path)
{
    return parseJson(readFile(path)).object();
}

bool replaceFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Qt's commit() does not notice a write that fails while it flushes.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
           && file.commit();
}

bool makePrivate(const QString &path)
{
    QFile file(path);
    return (file.exists() || file.open(QIODevice::WriteOnly))
           && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace tolmar
