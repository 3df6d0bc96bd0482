#include "customprops/kcustompropshelper.h"
#include "mrvlite/app/kcoreapplication.h"
#include "orx/settings.h"
#include "sample/documents.h"
#include "support/profile.h"
#include "tolmar/files.h"

#include <QDir>

using namespace test;

namespace {

constexpr char kEvent[] = "bexil_common_customprops_modify";
constexpr int kAmpleTimeMs = 600000;

class CustomPropsHelper : public testing::Test
{
protected:
    void modify(const QString &path, int timeoutMs = kAmpleTimeMs)
    {
        kbexil::KCustomPropsHelper::modifyCustomProps(
            path, "edited", {{"a", "1"}},
            [this](const QString &, const QString &copyPath) { outcomes += copyPath; },
            [this](const QString &, const kbexil::KModifyCustomPropsErrorInfo &error) {
                outcomes += QString::number(error.code) + ' ' + error.desc;
            },
            timeoutMs);
    }

    static void debugWith(const QString &key, const QVariant &value)
    {
        orx::KPluginsSettings settings;
        EXPECT_TRUE(settings.store("kbexilcommon/kcustomprops/debug", true));
        EXPECT_TRUE(settings.store("kbexilcommon/kcustomprops/" + key, value));
    }

    const QString source =
        writeFile(sandboxPath("in/a.docx"), sample::makeDocument(sample::DocumentKind::Docx));
    const QString copy = sandboxPath("in/edited/a.docx");
    QStringList outcomes;
};

} // namespace

TEST_F(CustomPropsHelper, ReportsEachEditAndReusesItsCopy)
{
    // The second waits for the first, and takes its copy.
    modify(source);
    modify(source);
    ASSERT_TRUE(waitFor([this] { return outcomes.size() == 2; }));
    modify(source);

    EXPECT_EQ(outcomes, QStringList({copy, copy, copy}));
    ASSERT_EQ(events(kEvent).size(), 1);
    const QJsonValue event = events(kEvent).at(0);
    EXPECT_EQ(event["code"], "0");
    EXPECT_EQ(event["desc"], "success");
    EXPECT_EQ(event["file_path"], source);
    EXPECT_EQ(event["file_size"], QString::number(QFileInfo(source).size()));
}

TEST_F(CustomPropsHelper, ACopyThatTheUserChangedIsKeptAndTheNewOneLandsBesideIt)
{
    modify(source);
    ASSERT_TRUE(waitFor([this] { return outcomes.size() == 1; }));
    writeFile(copy, "the user's work");
    modify(source);
    ASSERT_TRUE(waitFor([this] { return outcomes.size() == 2; }));
    modify(source);
    ASSERT_TRUE(waitFor([this] { return outcomes.size() == 3; }));

    const QString numbered = sandboxPath("in/edited/a(1).docx");
    EXPECT_EQ(outcomes, QStringList({copy, numbered, numbered}));
    EXPECT_EQ(events(kEvent).size(), 2);
    EXPECT_EQ(tolmar::readFile(copy), "the user's work");
    EXPECT_TRUE(tolmar::readFile(numbered).startsWith("PK"));
}

TEST_F(CustomPropsHelper, AFileSavedWhileTheCopyIsMadeIsKeptAndTheNextEditLandsBesideIt)
{
    // Widens the time between choosing the copy's path and putting the copy there.
    debugWith("debugIOSleepMs", 1000);
    modify(source);
    writeFile(copy, "the user's work");
    ASSERT_TRUE(waitFor([this] { return outcomes.size() == 1; }));
    modify(source);
    ASSERT_TRUE(waitFor([this] { return outcomes.size() == 2; }));

    EXPECT_EQ(outcomes.first(), QString("2 file %1 to %2 copy failed").arg(source, copy));
    EXPECT_EQ(outcomes.last(), sandboxPath("in/edited/a(1).docx"));
    EXPECT_EQ(tolmar::readFile(copy), "the user's work");
}

TEST_F(CustomPropsHelper, ReportsAFailedEditButNotAMissingSource)
{
    modify(source + "x");
    EXPECT_EQ(outcomes, QStringList{"1 file " + source + "x not found"});
    EXPECT_FALSE(QFile::exists(sandboxPath("in/edited")));

    modify(writeFile(source, "damaged"));
    ASSERT_TRUE(waitFor([this] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes.last(), "4 Not a zip archive");
    ASSERT_EQ(events(kEvent).size(), 1);
    EXPECT_EQ(events(kEvent).at(0)["code"], "4");
}

TEST_F(CustomPropsHelper, AResultAfterTheTimeOutOnlyLeavesItsCopy)
{
    debugWith("debugIOSleepMs", 300);
    debugWith("debugFilePath", source);
    modify("replaced by the debug file", 0);
    ASSERT_TRUE(waitFor([this] { return QFile::exists(copy); }));
    KCoreApplication::instance()->shutDown();
    QCoreApplication::processEvents();

    EXPECT_EQ(outcomes, QStringList{"5 time out."});
    EXPECT_EQ(events(kEvent).size(), 1);
}

TEST_F(CustomPropsHelper, ShuttingDownEndsARunningEdit)
{
    debugWith("debugIOSleepMs", kAmpleTimeMs);
    modify(source);
    KCoreApplication::instance()->shutDown();
    QCoreApplication::processEvents();

    EXPECT_EQ(outcomes, QStringList());
    EXPECT_EQ(QDir(sandboxPath("in/edited")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(CustomPropsHelper, AnEditAskedForAfterTheShutDownFailsAtOnce)
{
    modify(source);
    ASSERT_TRUE(waitFor([this] { return outcomes.size() == 1; }));
    QFile::remove(copy);
    KCoreApplication::instance()->shutDown();
    modify(source);

    EXPECT_EQ(outcomes, QStringList({copy, "-1 edits have ended."}));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(events(kEvent).size(), 1);
}

TEST_F(CustomPropsHelper, EditsThatFailAtOnceEachLetTheNextOneRun)
{
    // A damaged source ends its edit within microseconds, as the thread that runs it starts.
    writeFile(source, "damaged");
    constexpr int kEdits = 200;
    for (int edit = 0; edit < kEdits; ++edit)
        modify(source);
    EXPECT_TRUE(waitFor([this] { return outcomes.size() == kEdits; }, std::chrono::seconds(20)))
        << outcomes.size() << " of " << kEdits;
    EXPECT_THAT(outcomes, testing::Each(QString("4 Not a zip archive")));
}
