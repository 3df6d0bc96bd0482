#include "khalixdocumentrecords.h"

#include "mrvlite/util/kxloggerlite.h"
#include "orx/dirs.h"
#include "tolmar/files.h"
#include "tolmar/json.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace {

constexpr int kMaxRecords = 100;

QString recordsFile()
{
    return orx::dirs::officeHome() + "/documents.json";
}

QJsonArray readRecords()
{
    return tolmar::parseJson(tolmar::readFile(recordsFile())).array();
}

} // namespace

void KHalixDocumentRecords::prepare(Kind /*kind*/)
{
    m_records = readRecords();
}

QVector<RecommendedFileRecord> KHalixDocumentRecords::list(int maxCount) const
{
    QVector<RecommendedFileRecord> records;
    for (const QJsonValue &record : m_records) {
        const QFileInfo file(record["path"].toString());
        records.append({file.suffix().toLower(), file.filePath(), file.fileName(),
                        QDateTime::fromMSecsSinceEpoch(record["time"].toVariant().toLongLong())});
    }
    return records.mid(0, maxCount);
}

void KHalixDocumentRecords::add(const QString &path)
{
    m_records = {QJsonObject{{"path", path}, {"time", QDateTime::currentMSecsSinceEpoch()}}};
    const QJsonArray older = readRecords();
    for (const QJsonValue &record : older) {
        if (record["path"] != path && m_records.size() < kMaxRecords)
            m_records.append(record);
    }
    if (!tolmar::replaceFile(recordsFile(), QJsonDocument(m_records).toJson()))
        KxLoggerLite::writeWarning("KHalixDocumentRecords", "cannot write " + recordsFile());
}
