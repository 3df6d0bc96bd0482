/*
 * Runs KxLocalStorage on a database file in the test profile, first with batches chosen by key
 * prefix and then with a file that is no database.
 */
#include "mrvlite/bridge/kxlocalstorage.h"
#include "support/profile.h"

#include <QDateTime>
#include <QFile>

using namespace test;
using mrvlite::KxLocalStorage;
using Write = KxLocalStorage::Write;

TEST(LocalStorage, ABatchIsALiteralPrefix)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    KxLocalStorage writer(profilePath("storage.db"));
    // As an SQL LIKE pattern, "a%_" followed by a wildcard would also match "abc" and, since LIKE
    // ignores ASCII case by default, "A%_3". Both must stay out of the batch.
    for (const QString key : {"a%_2", "a%_1", "A%_3", "abc", "xa%_", "'; DROP TABLE storage; --"})
        ASSERT_EQ(writer.webStorageSet(key, "of " + key), Write::Stored);

    // A second object on the same file shows that writes and deletions pass between the two
    // through the file.
    KxLocalStorage storage(profilePath("storage.db"));
    QStringList keys;
    QStringList values;
    QStringList stamps;
    storage.webStorageBatchGet("a%_", keys, values, stamps);
    EXPECT_EQ(keys, QStringList({"a%_1", "a%_2"}));
    EXPECT_EQ(values, QStringList({"of a%_1", "of a%_2"}));
    EXPECT_GE(stamps.value(1).toLongLong(), start);

    storage.webStorageBatchDel("a%_");
    storage.webStorageBatchDel("' OR 1 --");
    EXPECT_FALSE(writer.webStorageGet("a%_1"));
    EXPECT_EQ(writer.webStorageGet("abc"), "of abc");
    EXPECT_EQ(writer.webStorageGet("A%_3"), "of A%_3");
}

TEST(LocalStorage, ADamagedFileFailsUntilItIsGone)
{
    const QString path = writeFile(profilePath("storage.db"), QByteArray(4096, 'x'));
    KxLocalStorage storage(path);
    EXPECT_EQ(storage.webStorageSet("key", "value"), Write::Failed);
    EXPECT_FALSE(storage.webStorageGet("key"));
    EXPECT_FALSE(logLines("KxLocalStorage", "warning").isEmpty());

    // The same object must recover, so an earlier failure may not stick to it.
    QFile::remove(path);
    EXPECT_EQ(storage.webStorageSet("key", "value"), Write::Stored);
}
