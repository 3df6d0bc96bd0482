#include "common/onlinefontfolder.h"
#include "common/pagefolders.h"
#include "support/fileserver.h"
#include "support/profile.h"

using namespace test;

TEST(PageFolderRule, AllowOnlyTheAddOnsOwnFoldersAndTheUsersOrdinaryOnes)
{
    const QString home = sandboxPath("user");
    QDir().mkpath(home + "/.config");
    QDir().mkpath(profilePath("data/bexil_bexilpage"));
    QFile::link(home + "/.config", profilePath("templates/config"));
    QFile::link(profilePath("data"), home + "/Documents");
    QFile::link(home + "/.config", home + "/Visible");
    qputenv("XDG_CONFIG_HOME", (home + "/conf").toUtf8());
    const std::pair<QString, bool> cases[] = {
        {profilePath("templates"), true},
        {profilePath("templates/pictures/1"), true},
        {profilePath("data/bexilcommon/icon"), true},
        {onlineFontFolder(), true},
        {home + "/Desktop", true},
        {home + "/Music/Templates", true},
        {sandboxPath("elsewhere"), true},
        {profilePath(""), false},
        {profilePath("data/bexil_bexilpage"), false},
        {profilePath("templates/../data"), false},
        {profilePath("templates/config/autostart"), false},
        {home + "/Documents/bexil_bexilpage", false},
        {home + "/Visible/autostart", false},
        {home + "/conf", false},
        {home, false},
        {home + "/.local/bin", false},
        {"/etc/xdg/autostart", false},
        {"/usr/local/bin", false},
        {"/", false},
        {"templates", false},
        {"", false},
    };
    for (const auto &[folder, allowed] : cases)
        EXPECT_EQ(pagefolders::mayWriteIn(folder), allowed) << folder;
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(PageFolderRule, AllowAFileOnlyByItsOwnNameInAnAllowedFolder)
{
    const QString folder = profilePath("templates/a");
    const std::pair<QString, bool> cases[] = {
        {folder + "/b.docx", true}, {folder + "/.hidden", true},
        {folder + "/..", false},    {folder + "/", false},
        {folder + "/.", false},     {sandboxPath("user/.bashrc"), false},
        {"relative/b.docx", false}, {"/b.docx", false},
    };
    for (const auto &[path, allowed] : cases)
        EXPECT_EQ(pagefolders::mayWrite(path), allowed) << path;
}
