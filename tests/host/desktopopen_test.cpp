#include "mrvlite/app/kcoreapplication.h"
#include "mrvlite/ui/klitetoastwidget.h"
#include "orx/product.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/window.h"

#include <QDesktopServices>
#include <QUrl>

using namespace test;

namespace {

/// A desktop with no application to open a file or a folder with, as the off-screen platform's
/// is once the headless shell's stand-in for the desktop is gone.
class DesktopWithoutOpener
{
public:
    DesktopWithoutOpener()
    {
        orx::product::setHalixShelllessMode(false);
        QDesktopServices::unsetUrlHandler("file");
    }
    ~DesktopWithoutOpener()
    {
        QDesktopServices::setUrlHandler("file", KCoreApplication::instance(), "recordUnopenedUrl");
        orx::product::setHalixShelllessMode(true);
    }
    Q_DISABLE_COPY_MOVE(DesktopWithoutOpener)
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
    const std::pair<QString, QString> cases[] = {
        {writeFile(sandboxPath("notes.txt"), "notes"), "No application on this desktop opens"},
        {writeFile(sandboxPath("setup.txt"), "#!/bin/sh\n"), "is not opened from here"},
        {gone, "is not there any more"},
    };
    for (const auto &[path, words] : cases) {
        mainWindow()->notifyOpenFiles({path});
        const QWidget *tab = mainWindow()->centralArea()->currentPage();
        QFile::remove(gone);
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
    mainWindow();

    page.call("openLocalIcon", {{"name", "logo"}});
    const auto *toast = mainWindow()->findChild<KLiteToastWidget *>();
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(shows(toast, "No application on this desktop shows the folder"))
        << visibleTexts(toast).join('|').toStdString();
    EXPECT_EQ(actions("exploreTo").size(), 1);
}
