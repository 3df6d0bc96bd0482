#include "common/onlinefontfolder.h"
#include "mrvlite/app/kcoreapplication.h"
#include "sample/samplestore.h"
#include "support/filedialog.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/window.h"

#include <QWebEnginePage>
#include <QWebEngineView>

using namespace test;
using WidgetType = KHalixPage::WidgetType;

namespace {

/// The value of a script in the page, once it has come.
QVariant evaluate(QWebEngineView *view, const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    EXPECT_TRUE(waitFor([answer] { return answer->has_value(); })) << script.toStdString();
    return answer->value_or(QVariant());
}

/// Serves the sample store, as the store of this process, and opens a page of it; null when the
/// store does not start or the page shows no browser.
QWebEngineView *openSamplePage(SampleStore &store, WidgetType type)
{
    const QUrl origin = store.start();
    if (origin.isEmpty())
        return nullptr;
    KCoreApplication::instance()->getDomainMgr()->setStoreUrl(origin);
    return openPage(type)->findChild<QWebEngineView *>();
}

/// Clicks the first visible link or button with this text; false when there is none.
bool click(QWebEngineView *view, const QString &text)
{
    const QString script = R"(
        (() => {
            const target = [...document.querySelectorAll('a, button')]
                .find((item) => item.textContent === '%1' && item.offsetParent !== null);
            target?.click();
            return Boolean(target);
        })())";
    return evaluate(view, script.arg(text)).toBool();
}

QString textOfCard(QWebEngineView *view, const QString &title)
{
    const QString script = R"(
        [...document.querySelectorAll('.card')]
            .find((card) => card.querySelector('h3')?.textContent === '%1')?.textContent ?? '')";
    return evaluate(view, script.arg(title)).toString();
}

} // namespace

TEST(SampleLibrary, AsksAgainOnEachVisitWhetherItsFontIsInstalled)
{
    SampleStore store;
    QWebEngineView *view = openSamplePage(store, WidgetType::Library);
    ASSERT_NE(view, nullptr);
    const auto fontStatus = [view] {
        return evaluate(view,
                        "[...document.querySelectorAll('.card')].pop()?.lastChild.textContent")
            .toString();
    };
    ASSERT_TRUE(waitFor([&] { return fontStatus() == "Not downloaded yet"; }));

    // As if a store page had installed it.
    writeFile(onlineFontFilePath("Almanac Serif"), "glyphs");
    openPage(WidgetType::App);
    mainWindow()->tabBar()->activateTab(0);
    EXPECT_TRUE(waitFor([&] { return fontStatus() == "Installed"; }));
}

TEST(SampleStore, DownloadsIntoTheFolderThatTheUserChoseAndAddsAShortcutWithItsIcon)
{
    SampleStore store;
    QWebEngineView *view = openSamplePage(store, WidgetType::Store);
    ASSERT_NE(view, nullptr);
    const QString folder = sandboxPath("user/Documents/Templates");
    ASSERT_TRUE(QDir().mkpath(folder));

    ASSERT_TRUE(waitFor([&] { return click(view, "This installation"); }));
    chooseInNextFileDialog(folder);
    ASSERT_TRUE(click(view, "Change…"));
    ASSERT_TRUE(waitFor([&] { return textOfCard(view, "Download folder").contains(folder); }));

    ASSERT_TRUE(click(view, "Templates"));
    ASSERT_TRUE(waitFor([&] { return click(view, "Download"); }));
    ASSERT_TRUE(waitFor([&] { return !actions("notifyNewFiles").isEmpty(); }));
    const QString opened = actions("notifyNewFiles").at(0)["files"][0].toString();
    EXPECT_TRUE(opened.startsWith(folder + '/')) << opened;
    EXPECT_THAT(filesBelow(profilePath("templates")), testing::IsEmpty());

    mainWindow()->tabBar()->activateTab(0);
    ASSERT_TRUE(click(view, "Apps"));
    ASSERT_TRUE(waitFor([&] { return click(view, "Add to the desktop"); }));
    ASSERT_TRUE(waitFor([] { return !actions("createDesktopShortCut").isEmpty(); }));
    EXPECT_TRUE(QFile::exists(profilePath("data/bexilcommon/icon/shortcut.svg")));
}
