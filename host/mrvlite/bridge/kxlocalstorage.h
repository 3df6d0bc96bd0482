#pragma once

#include <QStringList>
#include <QVariantList>

#include <optional>

class QSqlQuery;

namespace mrvlite {

/// A page's texts by key, in an SQLite file that several pages and processes may share. Failures
/// are logged; a read that fails finds nothing.
///
/// As a browser's storage of an origin, the file holds keys and values of at most 5 MiB together,
/// counted as two bytes a character, whoever wrote them.
class KxLocalStorage
{
public:
    static constexpr qint64 kQuotaCharacters = 5 * 1024 * 1024 / 2;

    enum class Write { Stored, OverQuota, Failed };

    /// The file is opened, or created, on first use.
    explicit KxLocalStorage(const QString &databasePath);
    ~KxLocalStorage();
    Q_DISABLE_COPY_MOVE(KxLocalStorage)

    std::optional<QString> webStorageGet(const QString &key);
    /// Stores nothing when the file would hold more than its quota with the new value in place of
    /// the old one.
    [[nodiscard]] Write webStorageSet(const QString &key, const QString &value);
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
