#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QVector>

struct RecommendedFileRecord
{
    QString type;   ///< the file's suffix in lower case
    QString path;   ///< as it was opened
    QString name;   ///< without the folder
    QDateTime time; ///< when it was last opened
};

/// The documents that the shell has opened, newest first, in "home/documents.json".
class KHalixDocumentRecords
{
public:
    enum class Kind { StorePage = 2, Recommended = 234 };

    /// Reads the records afresh, for a caller that is about to need them.
    void prepare(Kind kind);
    /// The newest of the prepared records.
    QVector<RecommendedFileRecord> list(int maxCount) const;

    void add(const QString &path);

private:
    QJsonArray m_records;
};
