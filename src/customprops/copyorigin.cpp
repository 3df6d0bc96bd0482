#include "copyorigin.h"

#include "common/writtenfiles.h"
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

QJsonObject toJson(const CopyOrigin &origin)
{
    QJsonObject properties;
    for (auto property = origin.properties.cbegin(); property != origin.properties.cend();
         ++property) {
        properties.insert(property.key(), property.value());
    }
    // As texts, since a JSON number holds no more than 53 bits exactly.
    return {{"sourceSize", QString::number(origin.sourceSize)},
            {"sourceModifiedMs", QString::number(origin.sourceModifiedMs)},
            {"properties", properties}};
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
    // The record of written files tells whether the copy is still the one that this record was
    // written beside.
    return origin.sourceSize >= 0 && writtenfiles::unchanged(copyPath)
           && tolmar::readJsonFile(recordPath(copyPath)) == toJson(origin);
}

void recordOrigin(const QString &copyPath, const CopyOrigin &origin)
{
    (void)tolmar::replaceFile(recordPath(copyPath), QJsonDocument(toJson(origin)).toJson());
}

void forgetOrigin(const QString &copyPath)
{
    QFile::remove(recordPath(copyPath));
}

} // namespace kbexil
