#include "common/desktopshortcut.h"
#include "common/kbexilutils.h"
#include "orx/dirs.h"
#include "support/profile.h"
#include "tolmar/files.h"

#include <QProcess>

using namespace test;

namespace {

QString launcher(const QString &name)
{
    return sandboxPath("user/Desktop/" + name + ".desktop");
}

DesktopShortcutInfo shortcut(const QString &name, const QString &arguments,
                             const QString &icon = "app.ico")
{
    DesktopShortcutInfo info;
    info.name = name;
    info.arguments = arguments;
    info.iconPath = writeFile(profilePath(icon), "icon");
    return info;
}

/// The error text; empty on success.
QString create(const DesktopShortcutInfo &info)
{
    QString error;
    const bool created = KBexilUtils::createDesktopShortCutFromIcon(info, error);
    EXPECT_EQ(created, error.isEmpty());
    return error;
}

} // namespace

TEST(DesktopShortcut, AnyTextGivesAValidLauncherAndReadsBackExactly)
{
    const QString texts[] = {
        R"(/run_app "/app_id=a b" "/app_params=" /src=%1)",
        " x\nExec=/bin/false\r\n[Desktop Action a]\t",
        R"($(touch a) `b` ; c | d > e 'f' \ \\ \" """ %u 100% #)",
        QString("zero") + QChar::Null + "\x01\x7f \u6587\u5e93 \\",
    };
    for (const QString &text : texts) {
        DesktopShortcutInfo info = shortcut("v1.2\nHidden=true", text);
        info.description = QChar(0xd800) + text;
        ASSERT_EQ(create(info), "");

        EXPECT_EQ(QProcess::execute("desktop-file-validate", {launcher(info.name)}), 0) << text;
        EXPECT_EQ(tolmar::readFile(launcher(info.name)).count('\n'), 12) << text;
        DesktopShortcutTarget target;
        EXPECT_TRUE(KBexilUtils::resolveDesktopShortCut(info.name, target));
        EXPECT_EQ(target.arguments, text);
        EXPECT_EQ(target.target, orx::dirs::compactLaunchExePath());
        EXPECT_EQ(target.iconPath, info.iconPath);
    }
}

TEST(DesktopShortcut, LeavesOtherFilesAlone)
{
    const QByteArray foreign = "[Desktop Entry]\nType=Application\nName=Mine\nExec=true\n";
    writeFile(launcher("Mine"), foreign);
    ASSERT_EQ(create(shortcut("Ours", "a")), "");
    QFile::rename(launcher("Ours"), launcher("../Outside"));
    QFile::link(launcher("../Outside"), launcher("Link"));

    for (const char *name : {"Mine", "../Outside", "Link"}) {
        QString error;
        DesktopShortcutTarget target;
        EXPECT_FALSE(KBexilUtils::resolveDesktopShortCut(name, target)) << name;
        EXPECT_NE(target.error, "");
        EXPECT_FALSE(KBexilUtils::deleteDesktopShortCut(name, error)) << name;
        EXPECT_EQ(error, "error, remove failed");
    }
    // A new one lands beside another's.
    EXPECT_NE(create(shortcut("../Outside", "b")), "");
    EXPECT_EQ(create(shortcut("Mine", "b")), "");
    EXPECT_EQ(create(shortcut("Link", "b")), "");
    EXPECT_TRUE(tolmar::readFile(launcher("Mine(1)")).contains("Arguments=b\n"));
    EXPECT_TRUE(tolmar::readFile(launcher("Link(1)")).contains("Arguments=b\n"));
    EXPECT_TRUE(QFileInfo(launcher("Link")).isSymLink());
    EXPECT_EQ(tolmar::readFile(launcher("Mine")), foreign);
    EXPECT_TRUE(tolmar::readFile(launcher("../Outside")).contains("Arguments=a\n"));
}

TEST(DesktopShortcut, FromAnIconNamesTheFirstThingThatIsWrong)
{
    EXPECT_EQ(create(shortcut("", "")), "argument empty");
    EXPECT_EQ(create(shortcut("", "a")), "shortCutName empty");
    EXPECT_EQ(create(shortcut("n", "a", "app.ICO")), "icon file error");
    DesktopShortcutInfo missingIcon = shortcut("n", "a");
    QFile::remove(missingIcon.iconPath);
    EXPECT_EQ(create(missingIcon), "icon file error");
}
