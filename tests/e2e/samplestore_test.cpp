/*
 * Uses the sample store as a person would, in this process's own window: it clicks controls by
 * their text and reads what the page's cards then say. openSamplePage() starts a store, makes it
 * the store of the process and opens a page, and the other helpers run their scripts in that page
 * through evaluate(). The pages work asynchronously, so a click or a reading is repeated in
 * waitFor() until its control or text is there. Effects outside the page are read from the
 * recorded actions and the files on disk. The last test opens no page and asks the store over
 * HTTP.
 */
#include "common/onlinefontfolder.h"
#include "mrvlite/app/kcoreapplication.h"
#include "pagehost/khalixbexilpage.h"
#include "sample/samplestore.h"
#include "support/cloud.h"
#include "support/filedialog.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/window.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <httplib.h>

using namespace test;
using WidgetType = KHalixPage::WidgetType;

namespace {

/// The value of a script in the page, once it has come.
QVariant evaluate(QWebEngineView *view, const QString &script)
{
    // Shared with the callback, which may come after the wait has given up and then still writes
    // into live memory. The optional tells "no answer yet" from an answer that is itself null.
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
    // Set before the page opens, so that the page loads from this store.
    KCoreApplication::instance()->getDomainMgr()->setStoreUrl(origin);
    return openPage(type)->findChild<QWebEngineView *>();
}

/// Clicks the first visible link or button with this text; false when there is none.
bool click(QWebEngineView *view, const QString &text)
{
    // The whole text must match, so "Download" does not hit "Downloaded". An element that is not
    // displayed has no offsetParent and is passed over. The text goes into a quoted script string,
    // so it must hold no single quote.
    const QString script = R"(
        (() => {
            const target = [...document.querySelectorAll('a, button')]
                .find((item) => item.textContent === '%1' && item.offsetParent !== null);
            target?.click();
            return Boolean(target);
        })())";
    return evaluate(view, script.arg(text)).toBool();
}

// Empty when no card has exactly this heading, so callers also use it to ask whether a card is
// there.
QString textOfCard(QWebEngineView *view, const QString &title)
{
    const QString script = R"(
        [...document.querySelectorAll('.card')]
            .find((card) => card.querySelector('h3')?.textContent === '%1')?.textContent ?? '')";
    return evaluate(view, script.arg(title)).toString();
}

/// The file that the first line of the recent downloads names.
QString historyName(QWebEngineView *view)
{
    // The title holds the full path, which the tests compare with the path of the opened file.
    return evaluate(view, "document.querySelector('.list span[title]')?.title ?? ''").toString();
}

/// The text of the first card of the page, with its controls' texts.
QString firstCardText(QWebEngineView *view)
{
    return evaluate(view, "document.querySelector('.card')?.textContent ?? ''").toString();
}

} // namespace

TEST(SampleLibrary, AsksAgainOnEachVisitWhetherItsFontIsInstalled)
{
    SampleStore store;
    QWebEngineView *view = openSamplePage(store, WidgetType::Library);
    ASSERT_NE(view, nullptr);
    // The font's card is the last one and its status the last child. Before any card exists the
    // script gives undefined, which reads as an empty text, and the wait goes on.
    const auto fontStatus = [view] {
        return evaluate(view,
                        "[...document.querySelectorAll('.card')].pop()?.lastChild.textContent")
            .toString();
    };
    ASSERT_TRUE(waitFor([&] { return fontStatus() == "Not downloaded yet"; }));
    // The page's calls are performed in order, so once a later one is answered, the push handler
    // that the page registered after asking for the font is known.
    evaluate(view, "window.answered = false;"
                   "halix.call('getDownloadList').then(() => { window.answered = true; })");
    ASSERT_TRUE(waitFor([&] { return evaluate(view, "window.answered").toBool(); }));

    // As if a store page had installed it.
    writeFile(onlineFontFilePath("Almanac Serif"), "glyphs");
    // Another tab comes to the front and the first is activated again, which is the new visit that
    // must notice the file.
    openPage(WidgetType::App);
    mainWindow()->tabBar()->activateTab(0);
    EXPECT_TRUE(waitFor([&] { return fontStatus() == "Installed"; }));
    EXPECT_EQ(evaluate(view, "[...document.querySelectorAll('.card button')].pop().disabled"),
              true);
}

TEST(SampleLibrary, InstallsItsFontAndThenOffersNoInstall)
{
    SampleStore store;
    QWebEngineView *view = openSamplePage(store, WidgetType::Library);
    ASSERT_NE(view, nullptr);
    const QString fontCard = "[...document.querySelectorAll('.card')].pop()";
    // waitFor() ends at the first true, so the button is clicked once, as soon as it exists.
    ASSERT_TRUE(waitFor([&] { return click(view, "Install"); }));
    EXPECT_TRUE(waitFor([&] {
        return evaluate(view, fontCard + ".lastChild.textContent") == "Installed"
               && evaluate(view, fontCard + ".querySelector('button').disabled") == true;
    }));
}

TEST(SampleLibrary, ATabShowsADocumentThatAnotherDownloadedAsDownloaded)
{
    SampleStore store;
    QWebEngineView *first = openSamplePage(store, WidgetType::Library);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitFor([&] { return click(first, "Download"); }));
    ASSERT_TRUE(waitFor([&] { return firstCardText(first).contains("Downloaded"); }));

    QWebEngineView *second = openPage(WidgetType::Library)->findChild<QWebEngineView *>();
    EXPECT_TRUE(waitFor([&] { return firstCardText(second).contains("Downloaded"); }))
        << firstCardText(second).toStdString();
}

TEST(SampleStore, DownloadsIntoTheFolderThatTheUserChoseAndAddsAShortcutWithItsIcon)
{
    SampleStore store;
    QWebEngineView *view = openSamplePage(store, WidgetType::Store);
    ASSERT_NE(view, nullptr);
    const QString folder = sandboxPath("user/Documents/Templates");
    ASSERT_TRUE(QDir().mkpath(folder));

    ASSERT_TRUE(waitFor([&] { return click(view, "This installation"); }));
    // Arranged before the click that opens the dialog.
    chooseInNextFileDialog(folder);
    ASSERT_TRUE(click(view, "Change…"));
    // The download below must not start before the new folder is in force, which the card shows.
    ASSERT_TRUE(
        waitFor([&] { return textOfCard(view, "Download folder of the store").contains(folder); }));

    ASSERT_TRUE(click(view, "Templates"));
    ASSERT_TRUE(waitFor([&] { return click(view, "Download"); }));
    ASSERT_TRUE(waitFor([&] { return !actions("notifyNewFiles").isEmpty(); }));
    const QString opened = actions("notifyNewFiles").at(0)["files"][0].toString();
    // The slash keeps a sibling folder such as "Templates2" from passing.
    EXPECT_TRUE(opened.startsWith(folder + '/')) << opened;
    EXPECT_THAT(filesBelow(profilePath("templates")), testing::IsEmpty());

    // A new tab knows only what is on disk and in the settings, as after a restart.
    const QStringList downloaded = filesBelow(folder);
    QWebEngineView *later = openPage(WidgetType::Store)->findChild<QWebEngineView *>();
    ASSERT_TRUE(waitFor([&] { return firstCardText(later).contains("Downloaded"); }));
    ASSERT_TRUE(click(later, "Open"));
    ASSERT_TRUE(waitFor([] { return actions("notifyNewFiles").size() == 2; }));
    // The second opening must name the file of the history, not a fresh copy.
    EXPECT_EQ(actions("notifyNewFiles").at(1)["files"][0], historyName(later));
    EXPECT_EQ(filesBelow(folder), downloaded);

    mainWindow()->tabBar()->activateTab(0);
    ASSERT_TRUE(click(view, "Apps"));
    ASSERT_TRUE(waitFor([&] { return click(view, "Add to the desktop"); }));
    ASSERT_TRUE(waitFor([] { return !actions("createDesktopShortCut").isEmpty(); }));
    EXPECT_TRUE(QFile::exists(profilePath("data/bexilcommon/icon/shortcut.svg")));
}

TEST(SampleStore, ATabShowsATemplateThatAnotherDownloadedWhereTheHistoryNamesIt)
{
    SampleStore store;
    QWebEngineView *first = openSamplePage(store, WidgetType::Store);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitFor([&] { return click(first, "Download"); }));
    ASSERT_TRUE(waitFor([] { return !actions("notifyNewFiles").isEmpty(); }));
    // No folder has been chosen yet, so this file lies in the profile's own templates folder.
    const QString downloaded = actions("notifyNewFiles").at(0)["files"][0].toString();

    // Later downloads go elsewhere; the earlier file stays where it is.
    const QString folder = sandboxPath("user/Documents/Templates");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(click(first, "This installation"));
    chooseInNextFileDialog(folder);
    ASSERT_TRUE(waitFor([&] { return click(first, "Change…"); }));
    ASSERT_TRUE(waitFor(
        [&] { return textOfCard(first, "Download folder of the store").contains(folder); }));

    // The folder now set is empty, so "Downloaded" can only come from the history and not from a
    // look into that folder.
    QWebEngineView *second = openPage(WidgetType::Store)->findChild<QWebEngineView *>();
    ASSERT_TRUE(waitFor([&] { return firstCardText(second).contains("Downloaded"); }))
        << firstCardText(second).toStdString();
    ASSERT_TRUE(click(second, "Open"));
    EXPECT_TRUE(waitFor([] { return actions("notifyNewFiles").size() == 2; }));
    const QString named = historyName(second);
    EXPECT_TRUE(named.startsWith(profilePath("templates/"))) << named;
    EXPECT_EQ(actions("notifyNewFiles").at(1)["files"][0], named);
    ASSERT_TRUE(click(second, "Folder"));
    EXPECT_TRUE(waitFor([] { return !actions("exploreTo").isEmpty(); }));
    // The folder shown is the one that holds the file, not the one now set for downloads.
    EXPECT_EQ(actions("exploreTo").at(0)["path"], QFileInfo(named).path());
    // Opening used the earlier file; a new download would have landed here.
    EXPECT_THAT(filesBelow(folder), testing::IsEmpty());
}

TEST(SampleStore, KnowsAUserWhoSignsInLaterByTheirOwnNameAndListsTheirCloud)
{
    SampleStore store;
    QWebEngineView *view = openSamplePage(store, WidgetType::Store);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitFor([&] { return click(view, "Cloud documents"); }));
    ASSERT_TRUE(waitFor([&] { return !textOfCard(view, "No cloud templates").isEmpty(); }));

    // As the sign-in dialog keeps it.
    const QString name = "Ann; 100%41";
    signIn("u1", "uid=" + QUrl::toPercentEncoding(name));
    // Added while the page is open, so the list must be fetched again on the next visit to the
    // view.
    addCloudFile(kCloudTemplates + "Plan.docx");
    ASSERT_TRUE(click(view, "Account"));
    EXPECT_TRUE(waitFor([&] { return textOfCard(view, "You").contains("Signed in as " + name); }))
        << textOfCard(view, "You").toStdString();
    ASSERT_TRUE(click(view, "Cloud documents"));
    EXPECT_TRUE(waitFor([&] { return !textOfCard(view, "Plan.docx").isEmpty(); }));
}

TEST(SampleStore, AHeldTabAsksOnceBeforeItCloses)
{
    SampleStore store;
    QWebEngineView *view = openSamplePage(store, WidgetType::Store);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitFor([&] { return click(view, "This installation"); }));
    evaluate(view, R"([...document.querySelectorAll('label')]
        .find((label) => label.textContent.includes('Ask me before'))
        .querySelector('input').click())");
    auto *page = qobject_cast<KHalixBexilPage *>(mainWindow()->centralArea()->currentPage());
    // The click only changes the page; the tab is held once this side has heard of it.
    ASSERT_TRUE(waitFor([page] { return page->isCloseDetained(); }));
    // Leaves the view with the checkbox, so the hold must outlast a change of view.
    ASSERT_TRUE(click(view, "Fonts"));

    const auto closeTab = [] { mainWindow()->tabBar()->closeTab(0); };
    closeTab();
    // The button belongs to the page's question, so finding it shows that the page was asked.
    ASSERT_TRUE(waitFor([&] { return click(view, "Keep it open"); }));
    EXPECT_EQ(tabTitles().size(), 1);
    // The page was asked once; the user's second close within a few seconds is final.
    ASSERT_TRUE(click(view, "Templates"));
    closeTab();
    EXPECT_TRUE(waitFor([] { return tabTitles().isEmpty(); }));
}

TEST(SampleStore, KnowsEachUserByTheNameThatTheSignInKept)
{
    SampleStore store;
    const QUrl origin = store.start();
    httplib::Client client(origin.host().toStdString(), origin.port());
    // Each name would come back changed if the cookie were split at the wrong sign or decoded
    // twice: "%41" would become "A". The cookies before and after uid check that only its own
    // value is taken.
    for (const QString name : {"Ann", "A; b", "100%", "%41", "z=1"}) {
        const QByteArray cookies = "a=1; uid=" + QUrl::toPercentEncoding(name) + "; z=2";
        const auto answer = client.Get("/user/v1/all_info_v6", {{"Cookie", cookies.toStdString()}});
        // Without a connection the result is empty and must not be dereferenced below.
        ASSERT_TRUE(answer);
        EXPECT_EQ(json(QString::fromStdString(answer->body))["data"]["name"], name);
    }
}
