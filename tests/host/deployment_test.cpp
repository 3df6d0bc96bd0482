/*
 * Covers the deployment file, from which load() takes the keys and to which it adds missing ones,
 * and the journal, whose lines also reveal the warnings about keys. A test writes the file first
 * and loads it afterwards, then looks at the keys, the file or the log.
 */
#include "orx/deployment.h"
#include "orx/journal.h"
#include "support/profile.h"
#include "tolmar/files.h"

using namespace test;
using orx::deployment::Key;

TEST(Deployment, GeneratesMissingKeysOnceAndKeepsThemPrivate)
{
    const QString path = writeFile(orx::deployment::filePath(), R"({"aesIv": "given"})");
    // Others may read the file at first, and the last check requires load() to have taken that
    // away.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    ASSERT_TRUE(orx::deployment::load());
    const QByteArray generated = orx::deployment::key(Key::HistoryKey);
    // The second load must find the key that the first one saved. A key kept in memory alone would
    // differ here.
    ASSERT_TRUE(orx::deployment::load());

    EXPECT_EQ(generated.size(), 32);
    EXPECT_EQ(orx::deployment::key(Key::HistoryKey), generated);
    EXPECT_EQ(orx::deployment::key(Key::AesIv), "given");
    // The public key is not made up when it is missing; it stays empty.
    EXPECT_EQ(orx::deployment::key(Key::RsaPublicKey), "");
    EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(Deployment, AKeyOfAnotherLengthThanItsCipherTakesIsLoggedWithoutItsValue)
{
    setDeployment(R"({"aesIv": "sixteen bytes 16"})");
    EXPECT_EQ(logLines("deployment", "warning"), QStringList());

    // "not sixteen" is 11 bytes and the other value is 17. Both contain words that would be
    // recognised if a warning quoted the value.
    setDeployment(R"({"aesIv": "not sixteen", "historyIv": "seventeen bytes!!"})");
    const QStringList lines = logLines("deployment", "warning");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).startsWith("aesIv in ")) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(0).contains("has 11 bytes where its cipher takes 16"));
    EXPECT_TRUE(lines.at(1).startsWith("historyIv in ")) << lines.at(1).toStdString();
    EXPECT_FALSE(lines.join('\n').contains("sixteen") || lines.join('\n').contains("seventeen"));
}

TEST(Deployment, ADamagedFileIsLeftAlone)
{
    // The closing brace is missing, so the file does not parse. Writing fresh keys over it would
    // lose "precious".
    const QString path = writeFile(orx::deployment::filePath(), R"({"historyKey": "precious")");
    EXPECT_FALSE(orx::deployment::load());
    EXPECT_TRUE(tolmar::readFile(path).contains("precious"));
}

TEST(Journal, RotatesBySize)
{
    // 8 << 20 is 8,388,608 characters, enough for the next entry to start a new file. The big line
    // is then in the ".1" file, and the current one has the small entry alone.
    orx::journal::log("big", "info", QString(8 << 20, 'x'));
    orx::journal::log("small", "info", "line\nbreak");

    EXPECT_EQ(logLines("big").size(), 0);
    // The line break within the message must not split it into two entries.
    EXPECT_EQ(logLines("small"), QStringList{"line\nbreak"});
    EXPECT_GT(QFileInfo(orx::journal::filePath() + ".1").size(), 8 << 20);
}
