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
    for (const QString &picked : QStringList{
             home + "/Documents", home + "/Docs", home, "/media/u/stick", "/run/media/u/stick",
             onlineFontFolder(), KBexilUtils::iconCachePath(), profilePath("data")})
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
        {home + "/Music/Templates/sub", same},
        {"/media/u/stick/templates", same},
        {"/run/media/u/stick", same},
        {home + "/Desktop", {}},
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

TEST(PageFolderRule, AllowAFileOnlyByItsOwnNameInAnAllowedFolder)
{
    const QString folder = profilePath("templates/a");
    const QString same = "same";
    const std::pair<QString, QString> cases[] = {
        {folder + "/b.docx", same},
        {folder + "/.hidden", same},
        {folder + "/../b.docx", profilePath("templates/b.docx")},
        {folder + "/..", {}},
        {folder + "/", {}},
        {folder + "/.", {}},
        {sandboxPath("user/.bashrc"), {}},
        {sandboxPath("user/Desktop/Run.desktop"), {}},
        {"relative/b.docx", {}},
        {"/b.docx", {}},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(pagefolders::writableFile(path), expected == same ? path : expected) << path;
}
