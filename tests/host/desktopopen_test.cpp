/*
 * Checks what the user is told when the desktop cannot open a file or show a folder: a document
 * tab says it in its own text, a page's request in a toast. DesktopWithoutOpener takes the usual
 * ways of opening away for the length of a test, and StandInOpener adds a script in their place
 * that ends with a status of the test's choice. The tests click or call, wait for the script where
 * there is one, and then read the visible texts.
 */
#include "mrvlite/app/kcoreapplication.h"
#include "mrvlite/ui/klitetoastwidget.h"
#include "orx/product.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/window.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

using namespace test;

namespace {

/// A desktop with no application to open a file or a folder with, as the off-screen platform's
/// is once the headless shell's stand-in for the desktop is gone: no opener on PATH either.
class DesktopWithoutOpener
{
public:
    DesktopWithoutOpener()
        : m_path(qgetenv("PATH"))
    {
        orx::product::setHalixShelllessMode(false);
        QDesktopServices::unsetUrlHandler("file");
        // PATH now names this one folder, which holds no opener unless a StandInOpener writes one
        // there.
        qputenv("PATH", openerFolder().toUtf8());
    }
    // PATH, the URL handler and the shell mode belong to the whole process, so without this the
    // tests that run afterwards would inherit the changed desktop.
    ~DesktopWithoutOpener()
    {
        qputenv("PATH", m_path);
        QDesktopServices::setUrlHandler("file", KCoreApplication::instance(), "recordUnopenedUrl");
        orx::product::setHalixShelllessMode(true);
    }
    // A copy would put the same state back a second time, possibly while the other object still
    // needs it changed.
    Q_DISABLE_COPY_MOVE(DesktopWithoutOpener)

    static QString openerFolder() { return sandboxPath("opener"); }

private:
    QByteArray m_path;
};

/// The desktop's opener, on the PATH of a DesktopWithoutOpener: it records the address that it was
/// handed, then runs until the test lets it exit with the status that it chose.
class StandInOpener
{
public:
    StandInOpener()
    {
        // %1 becomes the address file and %2 the exit status file. The script sets its own PATH
        // because the one it inherits has no seq, cat or sleep. It polls 1200 times with 0.05 s
        // between, so it gives up with status 1 after about a minute if the test never lets it go.
        const QString script = writeFile(DesktopWithoutOpener::openerFolder() + "/xdg-open",
                                         QString(R"sh(#!/bin/sh
PATH=/usr/bin:/bin
echo "$1" > "%1"
for turn in $(seq 1200); do
    [ -s "%2" ] && exit "$(cat "%2")"
    sleep 0.05
done
exit 1
)sh")
                                             .arg(address(), exitStatus())
                                             .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
    }

    /// The address that the opener was handed, once it runs.
    static QString waitForAddress()
    {
        // The shell creates the file before echo fills it, so the wait is for content and not for
        // mere existence.
        EXPECT_TRUE(waitFor([] { return QFileInfo(address()).size() > 0; }));
        QFile file(address());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : "";
    }
    /// Lets the opener exit with the status, and waits until the shell has heard it.
    static void exitWith(int status)
    {
        writeFile(exitStatus(), QByteArray::number(status));
        // The process object is a child of the application for as long as the opener's end has not
        // been handled.
        EXPECT_TRUE(waitFor(
            [] { return QCoreApplication::instance()->findChildren<QProcess *>().isEmpty(); }));
        // Both files must go before the next round. A leftover status would end the next opener at
        // once, and a leftover address would satisfy waitForAddress() too early.
        QFile::remove(exitStatus());
        QFile::remove(address());
    }

private:
    static QString address() { return sandboxPath("opener/address"); }
    static QString exitStatus() { return sandboxPath("opener/exit"); }
};

bool shows(const QWidget *widget, const QString &words)
{
    const QStringList texts = visibleTexts(widget);
    return std::any_of(texts.begin(), texts.end(),
                       [&words](const QString &text) { return text.contains(words); });
}

} // namespace

TEST(DesktopOpen, ADocumentTabSaysWhyItsFileWasNotOpened)
{
    const DesktopWithoutOpener desktop;
    const QString gone = writeFile(sandboxPath("gone.txt"), "");
    // setup.txt is refused for its content, as its name is that of an ordinary text file. The
    // third path belongs to a file that no longer exists when the button is clicked.
    const std::pair<QString, QString> cases[] = {
        {writeFile(sandboxPath("notes.txt"), "notes"), "No application on this desktop opens"},
        {writeFile(sandboxPath("setup.txt"), "#!/bin/sh\n"), "is not opened from here"},
        {gone, "is not there any more"},
    };
    for (const auto &[path, words] : cases) {
        mainWindow()->notifyOpenFiles({path});
        const QWidget *tab = mainWindow()->centralArea()->currentPage();
        QFile::remove(gone);
        // The words must be absent before the click, so that finding them afterwards ties them to
        // it.
        EXPECT_FALSE(shows(tab, words)) << path;
        clickButton(tab, "Open in the desktop's application");
        EXPECT_TRUE(shows(tab, words)) << path << visibleTexts(tab).join('|').toStdString();
    }
}

TEST(DesktopOpen, AFolderThatTheDesktopCannotShowIsToldInTheWindow)
{
    const DesktopWithoutOpener desktop;
    ApiPage page;
    page.serve<KHalixBexilAPI>(false);
    // Called for its effect alone: the toast is looked for among this window's children.
    mainWindow();

    page.call("openLocalIcon", {{"name", "logo"}});
    const auto *toast = mainWindow()->findChild<KLiteToastWidget *>();
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(shows(toast, "No application on this desktop shows the folder"))
        << visibleTexts(toast).join('|').toStdString();
    // The request to show the folder is recorded once, even though it failed.
    EXPECT_EQ(actions("exploreTo").size(), 1);
}

TEST(DesktopOpen, AFailedOpenerIsToldInTheSameWords)
{
    const DesktopWithoutOpener desktop;
    // The script goes into the folder that desktop has put on PATH, so both objects have to live
    // through the test.
    const StandInOpener opener;
    const QString notes = writeFile(sandboxPath("notes.txt"), "notes");
    mainWindow()->notifyOpenFiles({notes});
    const QWidget *tab = mainWindow()->centralArea()->currentPage();
    // Status 0 must leave the tab silent, and the two others must give the message that a desktop
    // without any opener gives.
    const std::pair<int, bool> cases[] = {{0, false}, {3, true}, {4, true}};
    for (const auto &[status, fails] : cases) {
        clickButton(tab, "Open in the desktop's application");
        // The click has returned while the opener still runs.
        EXPECT_EQ(QUrl(StandInOpener::waitForAddress()).toLocalFile(), notes);
        // In the round for status 4 the message from status 3 was on the tab before, so the click
        // must also have cleared it.
        EXPECT_FALSE(shows(tab, "No application")) << status;
        StandInOpener::exitWith(status);
        EXPECT_EQ(shows(tab, "No application on this desktop opens " + notes), fails) << status;
    }

    ApiPage page;
    page.serve<KHalixBexilAPI>(false);
    page.call("openLocalIcon", {{"name", "logo"}});
    StandInOpener::waitForAddress();
    StandInOpener::exitWith(3);
    const auto *toast = mainWindow()->findChild<KLiteToastWidget *>();
    ASSERT_TRUE(toast);
    EXPECT_TRUE(shows(toast, "No application on this desktop shows the folder"))
        << visibleTexts(toast).join('|').toStdString();
}
