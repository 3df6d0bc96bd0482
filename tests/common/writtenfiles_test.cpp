#include "common/writtenfiles.h"
#include "support/profile.h"
#include "tolmar/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace test;

namespace {

void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)
                && file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

TEST(WrittenFiles, OnlyTheAddOnsUnchangedFileIsReplacedAndAnyOtherIsPassedBy)
{
    const QString folder = sandboxPath("user/Documents/thesis") + '/';
    writeOwnFile(folder + "own.docx", "own");
    writeOwnFile(folder + "edited.docx", "own");
    std::ignore = tolmar::replaceFile(folder + "edited.docx", "the user's words");
    writeOwnFile(folder + "resized.docx", "own");
    QFile resized(folder + "resized.docx");
    ASSERT_TRUE(resized.open(QIODevice::Append) && resized.write("!") == 1);
    resized.close();
    writeFile(folder + "users.docx", "mine");
    writeFile(folder + "twice.docx", "mine");
    writeOwnFile(folder + "twice(1).docx", "own");
    writeFile(folder + "twice(2).docx", "mine");
    writeFile(folder + "taken.docx", "mine");
    writeFile(folder + "taken(1).docx", "mine");
    // A link to a file of the recorded size and time.
    writeOwnFile(folder + "linked.docx", "own");
    const QString elsewhere = writeFile(sandboxPath("user/elsewhere.docx"), "own");
    setModified(elsewhere, QFileInfo(folder + "linked.docx").lastModified());
    QFile::remove(folder + "linked.docx");
    QFile::link(elsewhere, folder + "linked.docx");
    // Of the same size, and its time put back as a restore or `touch -r` does.
    writeOwnFile(folder + "restored.docx", "own");
    const QDateTime written = QFileInfo(folder + "restored.docx").lastModified();
    writeFile(folder + "restored.docx", "OWN");
    setModified(folder + "restored.docx", written);
    QFile::link(sandboxPath("user/nowhere"), folder + "dangling.docx");

    const std::pair<QString, QString> cases[] = {
        {"free.docx", "free.docx"},
        {"own.docx", "own.docx"},
        {"edited.docx", "edited(1).docx"},
        {"resized.docx", "resized(1).docx"},
        {"users.docx", "users(1).docx"},
        {"twice.docx", "twice(1).docx"},
        {"taken.docx", "taken(2).docx"},
        {"linked.docx", "linked(1).docx"},
        {"restored.docx", "restored(1).docx"},
        {"dangling.docx", "dangling(1).docx"},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(writtenfiles::replaceableTarget(folder + name).path, folder + expected) << name;
    EXPECT_EQ(writtenfiles::unchanged(folder + "own.docx")->md5,
              "b515e18aa3fbe7d264d7ca5a95ef73e1");
    EXPECT_FALSE(writtenfiles::unchanged(folder + "users.docx"));
}

TEST(WrittenFiles, TheRecordForgetsFilesThatAreGoneAndSurvivesDamage)
{
    const QString folder = sandboxPath("user/Pictures") + '/';
    writeOwnFile(folder + "gone.png", "own");
    QFile::remove(folder + "gone.png");
    writeOwnFile(folder + "kept.png", "own");
    EXPECT_FALSE(
        tolmar::readFile(profilePath("data/bexilcommon/writtenfiles.json")).contains("gone"));

    writeFile(profilePath("data/bexilcommon/writtenfiles.json"), "{\"broken");
    EXPECT_FALSE(writtenfiles::unchanged(folder + "kept.png"));
    EXPECT_EQ(writtenfiles::replaceableTarget(folder + "kept.png").path, folder + "kept(1).png");
    writeOwnFile(folder + "again.png", "own");
    EXPECT_TRUE(writtenfiles::unchanged(folder + "again.png"));
}

TEST(WrittenFiles, TheFilesOfAFolderThatIsAwayAreKnownAgainWhenItIsBack)
{
    // As a removable disk that is taken out, and put back.
    const QString disk = sandboxPath("media/disk");
    const QString away = sandboxPath("media/away");
    writeOwnFile(disk + "/Plan.docx", "own");
    ASSERT_TRUE(QDir().rename(disk, away));
    writeOwnFile(sandboxPath("user/other.docx"), "own");
    writtenfiles::flush();
    ASSERT_TRUE(QDir().rename(away, disk));

    EXPECT_TRUE(writtenfiles::unchanged(disk + "/Plan.docx"));
    EXPECT_EQ(writtenfiles::replaceableTarget(disk + "/Plan.docx").path, disk + "/Plan.docx");
}
