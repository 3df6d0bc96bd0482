/*
 * Checks the stored download history by adding records through addRecord and reading one field of
 * each back through column. Records stand newest first, so the joined strings show order and loss
 * at once. A HistoryLocation chooses the folder, a folder to fall back on and whether the file is
 * encrypted.
 */
#include "storeapi/downloadhistory.h"
#include "storeapi/kdownloadinfo.h"
#include "support/profile.h"
#include "tolmar/files.h"

#include <QDateTime>
#include <QJsonDocument>

using namespace test;

namespace {

void addRecord(const QString &id, const HistoryLocation &location = {},
               ResourceType type = ResourceType::Template, const TemplateOpenOptions &options = {})
{
    kbexilresnetwork::DownloadArgs args;
    args.resourceId = id;
    KDownloadInfo task(nullptr, "/files/" + id + ".xlsx", type, args);
    task.setCustomPropsInfo(options);
    addDownloadHistoryRecord(task, location);
}

QString column(const char *key, const HistoryLocation &location = {})
{
    QStringList values;
    for (const QJsonValue record : readDownloadHistory(location))
        values.append(record[key].toString());
    return values.join(' ');
}

} // namespace

TEST(DownloadHistory, DescribesEachTask)
{
    // The type in the options wins over the resource type: c is a Template like a, but is listed
    // as "own" instead of "sq".
    addRecord("a");
    addRecord("b", {}, ResourceType::Font);
    addRecord("c", {}, ResourceType::Template, {{{"k", 1}}, "own", true, false});
    EXPECT_EQ(column("type"), "own font sq");

    QJsonObject record =
        json(tolmar::readFile(profilePath("data/bexilpage/downloadinfo")))[0].toObject();
    // The time is text in seconds and differs from run to run, so it is taken out before the rest
    // is compared exactly.
    EXPECT_NEAR(record.take("time").toString().toDouble(), QDateTime::currentSecsSinceEpoch(), 600);
    EXPECT_EQ(QJsonValue(record), json(R"({"type": "own", "id": "c", "name": "/files/c.xlsx",
                               "showDownloadHistory": false, "customProps": "{\"k\":1}"})"));
}

TEST(DownloadHistory, DropsTheOldestBeforeItDropsARepeatedId)
{
    addRecord("");
    for (const QChar id : QString("abacdefghijk"))
        addRecord(id);
    // The second a moves that id ahead of b, so b is the oldest of the eleven ids and k pushes it
    // out.
    EXPECT_EQ(column("id"), "k j i h g f e d c a");
    addRecord("h");
    // Room is made first: a falls off the full list of ten, and then the old h goes as well, which
    // leaves nine.
    EXPECT_EQ(column("id"), "h k j i g f e d c");
}

TEST(DownloadHistory, ALongerHistoryIsCutToTheNewestTen)
{
    QJsonArray records;
    for (const QChar id : QString("abcdefghijkl"))
        records.append(QJsonObject{{"id", QString(id)}});
    writeFile(profilePath("data/bexilpage/downloadinfo"), QJsonDocument(records).toJson());
    addRecord("new");
    EXPECT_EQ(column("id"), "new a b c d e f g h i");
}

TEST(DownloadHistory, MovesOutOfItsFallbackFolderEncrypted)
{
    const HistoryLocation old{"old", {}, true};
    const HistoryLocation current{"current", "old", true};
    addRecord("first", old);
    addRecord("second", current);

    // The current folder has no history yet, so the first write starts from the records of the old
    // one, which keeps its own file.
    EXPECT_EQ(column("id", current), "second first");
    EXPECT_EQ(column("id", old), "first");
    EXPECT_FALSE(tolmar::readFile(profilePath("data/current/downloadinfo")).contains("second"));
}

TEST(DownloadHistory, StartsAnewWhenItIsDamagedOrHasNoFolder)
{
    // Three kinds of damage: JSON that is cut off, clear text where encrypted data is expected,
    // and a file where the folder belongs.
    writeFile(profilePath("data/plain/downloadinfo"), R"([{"id": "cut)");
    writeFile(profilePath("data/secret/downloadinfo"), R"([{"id": "clear"}])");
    writeFile(profilePath("data/blocked"), "a file in the folder's place");
    for (const HistoryLocation &location :
         {HistoryLocation{"plain", {}, false}, {"secret", {}, true}, {"blocked", {}, false}}) {
        EXPECT_EQ(column("id", location), "");
        addRecord("a", location);
        EXPECT_EQ(column("id", location), "a");
    }
}
