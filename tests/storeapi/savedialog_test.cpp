#include "common/pagefolders.h"
#include "khalixium/khalixapplication.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/filedialog.h"
#include "support/profile.h"
#include "support/window.h"

using namespace test;

namespace {

struct SaveDialog : testing::Test
{
    void SetUp() override
    {
        signIn();
        page.serve<KHalixBexilAPI>(false);
    }

    QJsonValue open(const QVariantMap &changes = {})
    {
        QVariantMap args{{"filters", "*.docx;*.doc"}, {"filtersDesc", "Text"}, {"fileName", "a"}};
        args.insert(changes);
        return page.call("openSaveFileDialog", args);
    }

    static QJsonValue lastOptions() { return actions("showSaveDialog").last(); }

    ApiPage page;
};

QJsonValue refusal(const QString &message)
{
    return QJsonObject{{"callstatus", "error"}, {"message", message}};
}

} // namespace

TEST_F(SaveDialog, ShowsWhatThePageAsksForAndMayBeCancelled)
{
    EXPECT_EQ(open({{"fileName", ""}}), refusal("input json error"));

    inNextFileDialog([](QFileDialog *dialog) {
        EXPECT_EQ(dialog->selectedNameFilter(), "Text (*.docx *.doc)");
        EXPECT_EQ(dialog->selectedFiles(), QStringList{sandboxPath("user/b.docx")});
        EXPECT_FALSE(dialog->sidebarUrls().contains(QUrl::fromLocalFile(profilePath("cloud"))));
        EXPECT_FALSE(mainWindow()->tabBar()->isEnabled());
        dialog->reject();
    });
    EXPECT_EQ(open({{"fileName", "../../b"}, {"isShowCloudTab", false}}), refusal("user cancel"));
    EXPECT_TRUE(mainWindow()->tabBar()->isEnabled());
    EXPECT_EQ(lastOptions(), json(R"json({
        "Title": "Save As", "InitialName": "../../b", "Filters": "Text(*.docx;*.doc)|*.docx;*.doc",
        "Index": "1", "AppName": "halix", "IsShowRecentTab": "0", "IsShowCloudTab": "0",
        "BusinessFrom": "FD_kbexilpage_saveFile", "IsConfirmOverwrite": "1"})json"));
}

TEST_F(SaveDialog, RemembersTheFolderOnlyWhenAskedAndWhileItExists)
{
    const QVariantMap remember{{"isInitialDirDesktop", true}};
    chooseInNextFileDialog(sandboxPath("user/new"));
    EXPECT_EQ(open(), (QJsonObject{{"callstatus", "ok"},
                                   {"message", "success"},
                                   {"filePath", sandboxPath("user/new.docx")},
                                   {"isCloudDir", false}}));
    EXPECT_FALSE(QFile::exists(sandboxPath("user/new.docx")));
    EXPECT_FALSE(QFile::exists(sandboxPath("user/.config/QtProject.conf")));

    chooseInNextFileDialog(profilePath("cloud/new.docx"));
    EXPECT_EQ(open(remember)["isCloudDir"], true);
    EXPECT_EQ(lastOptions()["InitialDir"], sandboxPath("user/Desktop"));

    open(remember);
    EXPECT_EQ(lastOptions()["InitialDir"], profilePath("cloud"));

    ASSERT_TRUE(QDir().rmdir(profilePath("cloud")));
    open(remember);
    EXPECT_EQ(lastOptions()["InitialDir"], sandboxPath("user/Desktop"));
}

TEST_F(SaveDialog, RefusesAFileInUseAndAPlaceThatTakesNoDownloads)
{
    // A running program cannot be written, whoever asks.
    chooseInNextFileDialog(QCoreApplication::applicationFilePath());
    EXPECT_EQ(open({{"filters", "*"}}), refusal("file is open"));

    chooseInNextFileDialog(profilePath("settings/a.docx"));
    EXPECT_EQ(open({{"download", true}}), refusal("dialog unuseable"));
}

TEST_F(SaveDialog, SurvivesTheEndOfItsPageAndWindow)
{
    inNextFileDialog([](QFileDialog *) { delete mainWindow(); });
    EXPECT_EQ(open(), refusal("user cancel"));
}

TEST_F(SaveDialog, IsUnusableWithoutItsAddOn)
{
    hideAddOn("brellik");
    EXPECT_EQ(open(), refusal("dialog unuseable"));
}

TEST_F(SaveDialog, IsUnusableWithABrokenAddOn)
{
    hideAddOn("brellik");
    writeFile(sandboxPath("suite/addons/brellik/brellik.so"), "no library");
    EXPECT_EQ(open(), refusal("dialog unuseable"));
}

TEST_F(SaveDialog, TheFileThatTheUserSavesTakesADownloadButNothingBesideIt)
{
    constexpr auto kTemplate = pagefolders::FileKind::Template;
    const QString folder = sandboxPath("user/Desktop");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(pagefolders::writableFile(folder + "/a.docx", kTemplate), "");
    chooseInNextFileDialog(folder + "/a.docx");
    EXPECT_EQ(open()["filePath"], folder + "/a.docx");
    EXPECT_EQ(pagefolders::writableFile(folder + "/a.docx", kTemplate), folder + "/a.docx");
    EXPECT_EQ(pagefolders::writableFile(folder + "/Run.desktop", kTemplate), "");
    EXPECT_EQ(pagefolders::writableFolder(folder), "");
}
