#pragma once

#include <QJsonArray>

/// The documents that the shell has opened, newest first, in "home/documents.json".
class KHalixDocumentRecords
{
public:
    enum class Kind { StorePage = 2 };

    /// Reads the records afresh, for a caller that is about to need them.
    void prepare(Kind kind);

    void add(const QString &path);

private:
    QJsonArray m_records;
};
