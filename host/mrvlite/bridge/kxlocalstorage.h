#pragma once

#include <QStringList>
#include <QVariantList>

#include <optional>

class QSqlQuery;

namespace mrvlite {

/// A page's texts by key, in an SQLite file that several pages and processes may share. Failures
/// are logged; a read that fails finds nothing.
class KxLocalStorage
{
public:
    /// The file is opened, or created, on first use.
    explicit KxLocalStorage(const QString &databasePath);
    ~KxLocalStorage();
    Q_DISABLE_COPY_MOVE(KxLocalStorage)

    std::optional<QString> webStorageGet(const QString &key);
    [[nodiscard]] bool webStorageSet(const QString &key, const QString &value);
    [[nodiscard]] bool webStorageDel(const QString &key);

    // A batch is every entry whose key starts with the prefix, letter for letter.

    /// Appends the batch to three parallel lists, in key order. A stamp is the time of the entry's
    /// last write, in milliseconds since the epoch.
    void webStorageBatchGet(const QString &prefix, QStringList &keys, QStringList &values,
                            QStringList &stamps);
    void webStorageBatchDel(const QString &prefix);

private:
    /// The query is active when it succeeded.
    QSqlQuery execute(const char *statement, const QVariantList &parameters);

    QString m_connectionName;
};

} // namespace mrvlite
