#include "kxlocalstorage.h"

#include "mrvlite/util/kxloggerlite.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace mrvlite {
namespace {

void logFailure(const QSqlDatabase &database, const QSqlError &error)
{
    KxLoggerLite::writeWarning("KxLocalStorage",
                               QString("%1: %2").arg(database.databaseName(), error.text()));
}

/// A database that cannot be set up stays closed, so that the next use tries again.
void open(QSqlDatabase &database)
{
    if (database.open()) {
        // With a write-ahead log a write is safe from a crash without waiting for the disk.
        database.exec("PRAGMA journal_mode = WAL");
        database.exec("PRAGMA synchronous = NORMAL");
        database.exec("CREATE TABLE IF NOT EXISTS storage "
                      "(key TEXT PRIMARY KEY NOT NULL, value TEXT, stamp INTEGER NOT NULL)");
    }
    if (database.lastError().isValid()) {
        logFailure(database, database.lastError());
        database.close();
    }
}

} // namespace

KxLocalStorage::KxLocalStorage(const QString &databasePath)
    : m_connectionName(QUuid::createUuid().toString())
{
    QSqlDatabase::addDatabase("QSQLITE", m_connectionName).setDatabaseName(databasePath);
}

KxLocalStorage::~KxLocalStorage()
{
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::optional<QString> KxLocalStorage::webStorageGet(const QString &key)
{
    QSqlQuery query = execute("SELECT value FROM storage WHERE key = ?", {key});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

KxLocalStorage::Write KxLocalStorage::webStorageSet(const QString &key, const QString &value)
{
    // One statement, so that no other writer of the file comes between the count and the write.
    const QSqlQuery query =
        execute("REPLACE INTO storage (key, value, stamp) SELECT ?, ?, ? WHERE ? + "
                "(SELECT total(length(key) + length(value)) FROM storage WHERE key != ?) <= ?",
                {key, value, QDateTime::currentMSecsSinceEpoch(), key.size() + value.size(), key,
                 kQuotaCharacters});
    if (!query.isActive())
        return Write::Failed;
    return query.numRowsAffected() > 0 ? Write::Stored : Write::OverQuota;
}

bool KxLocalStorage::webStorageDel(const QString &key)
{
    return execute("DELETE FROM storage WHERE key = ?", {key}).isActive();
}

void KxLocalStorage::webStorageBatchGet(const QString &prefix, QStringList &keys,
                                        QStringList &values, QStringList &stamps)
{
    QSqlQuery query = execute(
        "SELECT key, value, stamp FROM storage WHERE instr(key, ?) = 1 ORDER BY key", {prefix});
    while (query.next()) {
        keys.append(query.value(0).toString());
        values.append(query.value(1).toString());
        stamps.append(query.value(2).toString());
    }
}

void KxLocalStorage::webStorageBatchDel(const QString &prefix)
{
    execute("DELETE FROM storage WHERE instr(key, ?) = 1", {prefix});
}

QSqlQuery KxLocalStorage::execute(const char *statement, const QVariantList &parameters)
{
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    if (!database.isOpen())
        open(database);

    QSqlQuery query(database);
    if (!database.isOpen())
        return query;
    query.setForwardOnly(true);
    query.prepare(statement);
    for (const QVariant &parameter : parameters)
        query.addBindValue(parameter);
    if (!query.exec())
        logFailure(database, query.lastError());
    return query;
}

} // namespace mrvlite
