#include "writtenfiles.h"

#include "mrvlite/util/kxloggerlite.h"
#include "numberedpaths.h"
#include "orx/dirs.h"
#include "tolmar/files.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

namespace writtenfiles {
namespace {

QMutex &recordLock()
{
    static QMutex lock;
    return lock;
}

QString recordFile()
{
    return orx::dirs::officeData() + "/bexilcommon/writtenfiles.json";
}

QString keyOf(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

qint64 modifiedOf(const QFileInfo &file)
{
    return file.lastModified().toMSecsSinceEpoch();
}

std::optional<Record> unchangedIn(const QJsonObject &records, const QString &path)
{
    const QFileInfo file(path);
    const QJsonObject entry = records.value(keyOf(path)).toObject();
    if (entry.isEmpty() || file.isSymLink() || !file.isFile())
        return std::nullopt;
    const Record recorded{qint64(entry["size"].toDouble(-1)), qint64(entry["modified"].toDouble()),
                          entry["md5"].toString()};
    if (recorded.size != file.size() || recorded.modified != modifiedOf(file))
        return std::nullopt;
    return recorded;
}

QJsonObject readRecords()
{
    return tolmar::readJsonFile(recordFile());
}

} // namespace

void record(const QString &path, const QString &md5)
{
    const QFileInfo file(path);
    const QMutexLocker locker(&recordLock());
    QJsonObject records = readRecords();
    for (auto entry = records.begin(); entry != records.end();)
        entry = QFileInfo(entry.key()).isFile() ? entry + 1 : records.erase(entry);
    if (file.isFile() && !file.isSymLink()) {
        records.insert(keyOf(path), QJsonObject{{"size", double(file.size())},
                                                {"modified", double(modifiedOf(file))},
                                                {"md5", md5.toLower()}});
    }
    QDir().mkpath(QFileInfo(recordFile()).path());
    if (!tolmar::replaceFile(recordFile(), QJsonDocument(records).toJson(QJsonDocument::Compact)))
        KxLoggerLite::writeWarning("writtenfiles", "cannot save " + recordFile());
}

std::optional<Record> unchanged(const QString &path)
{
    const QMutexLocker locker(&recordLock());
    return unchangedIn(readRecords(), path);
}

QString replaceablePath(const QString &path)
{
    const QMutexLocker locker(&recordLock());
    const QJsonObject records = readRecords();
    QString candidate = path;
    for (int number = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink();
         ++number) {
        if (unchangedIn(records, candidate))
            break;
        candidate = numberedPath(path, number);
    }
    return candidate;
}

} // namespace writtenfiles
