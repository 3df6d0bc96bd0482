#include "copyorigin.h"

#include "tolmar/files.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace kbexil {
namespace {

QString recordPath(const QString &copyPath)
{
    const QFileInfo copy(copyPath);
    return copy.absolutePath() + "/." + copy.fileName() + ".origin";
}

/// The record also names the copy that it was written for, as it was then: a copy that was
/// replaced without its record, or the other way round, has no origin.
QJsonObject toJson(const CopyOrigin &origin, const QString &copyPath)
{
    const QFileInfo copy(copyPath);
    QJsonObject properties;
    for (auto property = origin.properties.cbegin(); property != origin.properties.cend();
         ++property) {
        properties.insert(property.key(), property.value());
    }
    // As texts, since a JSON number holds no more than 53 bits exactly.
    return {{"sourceSize", QString::number(origin.sourceSize)},
            {"sourceModifiedMs", QString::number(origin.sourceModifiedMs)},
            {"properties", properties},
            {"copySize", QString::number(copy.size())},
            {"copyModifiedMs", QString::number(copy.lastModified().toMSecsSinceEpoch())}};
}

} // namespace

CopyOrigin originOf(const QString &sourcePath, const CustomProps &properties)
{
    const QFileInfo source(sourcePath);
    if (!source.isFile())
        return {-1, -1, properties};
    return {source.size(), source.lastModified().toMSecsSinceEpoch(), properties};
}

bool hasOrigin(const QString &copyPath, const CopyOrigin &origin)
{
    return origin.sourceSize >= 0 && QFileInfo(copyPath).isFile()
           && tolmar::readJsonFile(recordPath(copyPath)) == toJson(origin, copyPath);
}

void recordOrigin(const QString &copyPath, const CopyOrigin &origin)
{
    (void)tolmar::replaceFile(recordPath(copyPath),
                              QJsonDocument(toJson(origin, copyPath)).toJson());
}

void forgetOrigin(const QString &copyPath)
{
    QFile::remove(recordPath(copyPath));
}

} // namespace kbexil
