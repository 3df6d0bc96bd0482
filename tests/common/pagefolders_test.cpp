#include "common/kbexilutils.h"
#include "common/onlinefontfolder.h"
#include "common/pagefolders.h"
#include "storeapi/pagesettings.h"
#include "support/profile.h"

using namespace test;

TEST(PageFolderRule, AllowOnlyTheFoldersThatTheUserChoseAndWhatLiesInThem)
{
    const QString home = sandboxPath("user");
    for (const char *folder : {"/.config", "/Documents", "/Work/docs", "/Music"})
        QDir().mkpath(home + folder);
    QFile::link(home + "/.config", profilePath("templates/config"));
    QFile::link(home + "/.config", home + "/Documents/settings");
    QFile::link(profilePath("data"), home + "/Documents/profile");
    QFile::link(home + "/Work/docs", home + "/Docs");
    QFile::link(sandboxPath(""), home + "/Docs/up");
    for (const QString &picked :
         QStringList{home + "/Documents", home + "/Docs", home, "/media/u/stick",
                     "/run/media/u/stick", onlineFontFolder(), KBexilUtils::iconCachePath(),
                     profilePath("data"), sandboxPath(""), home + "/Docs/up"})
        pagefolders::rememberUserChoice(picked);
    ASSERT_TRUE(
        TemplateDownDir::setPath(home + "/Music/Templates", pagefolders::kStoreFolderPrefix));
    qputenv("XDG_CONFIG_HOME", (home + "/Documents/conf").toUtf8());

    const QString same = "same";
    const std::pair<QString, QString> cases[] = {
        {profilePath("templates"), same},
        {profilePath("templates/pictures/1"), same},
        {home + "/Documents", same},
        {home + "/Documents/Letters/2026", same},
        {home + "/Documents/link/../made", home + "/Documents/made"},
        {home + "/Docs/sub", same},
        {home + "/Music/Templates", {}},
        {home + "/Music/Templates/sub", {}},
        {"/media/u/stick/templates", same},
        {"/run/media/u/stick", same},
        {home + "/Desktop", {}},
        {home + "/Docs/up/user/Desktop", {}},
        {sandboxPath("elsewhere"), {}},
        {home + "/node_modules", {}},
        {home + "/Music", {}},
        {home, {}},
        {home + "/Documents/settings/autostart", {}},
        {home + "/Documents/profile", {}},
        {home + "/Documents/conf", {}},
        {home + "/Documents/.git/hooks", {}},
        {profilePath("templates/config/autostart"), {}},
        {profilePath("templates/../data"), {}},
        {onlineFontFolder(), {}},
        {KBexilUtils::iconCachePath(), {}},
        {profilePath("data"), {}},
        {profilePath(""), {}},
        {"/run/user", {}},
        {"/media/../etc", {}},
        {"/", {}},
        {"templates", {}},
        {"", {}},
    };
    for (const auto &[folder, expected] : cases)
        EXPECT_EQ(pagefolders::writableFolder(folder), expected == same ? folder : expected)
            << folder;
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(PageFolderRule, AStoredFolderThatNobodyPickedServesOnlyItsOwnPage)
{
    const QString legacy = sandboxPath("user/node_modules");
    ASSERT_TRUE(TemplateDownDir::setPath(legacy, pagefolders::kStoreFolderPrefix));
    const QString library = pagefolders::kLibraryFolderPrefix;

    EXPECT_EQ(pagefolders::templateFolder(pagefolders::kStoreFolderPrefix), legacy);
    EXPECT_EQ(pagefolders::writableFolder(legacy + "/tpl", pagefolders::kStoreFolderPrefix),
              legacy + "/tpl");
    EXPECT_EQ(pagefolders::templateFolder(library), QString());
    EXPECT_EQ(pagefolders::writableFolder(legacy + "/tpl", library), QString());
    EXPECT_EQ(pagefolders::writableFolder(legacy), QString());
    EXPECT_EQ(pagefolders::writableFile(legacy + "/a.docx", pagefolders::FileKind::Template),
              QString());

    ASSERT_TRUE(TemplateDownDir::setPath(sandboxPath("user/.config"), library));
    EXPECT_EQ(pagefolders::templateFolder(library), QString());
}

TEST(PageFolderRule, AllowAFileOnlyByItsOwnNameInAnAllowedFolder)
{
    const QString folder = profilePath("templates/a");
    const QString same = "same";
    const std::pair<QString, QString> cases[] = {
        {folder + "/b.docx", same},
        {folder + "/../b.docx", profilePath("templates/b.docx")},
        {folder + "/.hidden.docx", {}},
        {folder + "/b.desktop", {}},
        {folder + "/b", {}},
        {folder + "/..", {}},
        {folder + "/", {}},
        {folder + "/.", {}},
        {sandboxPath("user/.bashrc"), {}},
        {sandboxPath("user/Desktop/Run.docx"), {}},
        {"relative/b.docx", {}},
        {"/b.docx", {}},
    };
    for (const auto &[path, expected] : cases) {
        EXPECT_EQ(pagefolders::writableFile(path, pagefolders::FileKind::Template),
                  expected == same ? path : expected)
            << path;
    }
}

TEST(PageFileKind, IsTheSuffixOfTheKindOnANameThatHidesNothing)
{
    using pagefolders::FileKind;
    const struct
    {
        const char *name;
        FileKind kind;
        bool isOfKind;
    } cases[] = {
        {"Report.docx", FileKind::Template, true},
        {"Report.PDF", FileKind::Template, true},
        {"Run.desktop.xlsx", FileKind::Template, true},
        {"Run.desktop", FileKind::Template, false},
        {"ls", FileKind::Template, false},
        {"page.html", FileKind::Template, false},
        {".npmrc.docx", FileKind::Template, false},
        {"a/b.docx", FileKind::Template, false},
        {"beach.jpg", FileKind::Picture, true},
        {"logo.svg", FileKind::Picture, true},
        {"beach.desktop", FileKind::Picture, false},
        {"jpg", FileKind::Picture, false},
        {".beach.png", FileKind::Picture, false},
        {"logo.ico", FileKind::Icon, true},
        {"logo.XPM", FileKind::Icon, true},
        {"logo.jpg", FileKind::Icon, false},
        {".png", FileKind::Icon, false},
    };
    for (const auto &[name, kind, isOfKind] : cases)
        EXPECT_EQ(pagefolders::isNameOfKind(name, kind), isOfKind) << name;
}
