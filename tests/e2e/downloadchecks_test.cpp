/*
 * Runs the download paths of store and library pages end to end, against a local file server and a
 * profile folder of its own. A test puts bytes on the server or on disk, opens a page in this
 * process and has it call methods such as downloadTemplate. It then compares the page's task list,
 * the files opened, the files on disk and the server's request count, which tells a fresh transfer
 * from a reuse. Openings are counted across the whole test, so helpers note the count before they
 * ask. Tests that need a certain moment hold a transfer, slow an edit or keep the installer busy,
 * and wait until that state shows before the next step.
 */
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixtabbar.h"
#include "orx/settings.h"
#include "sample/documents.h"
#include "storeapi/fonts/fontinstaller.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"

#include <QDir>
#include <QJsonDocument>

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using WidgetType = KHalixPage::WidgetType;

namespace {

// The entry of a .docx archive that holds its custom properties; tests read it back to see which
// mark a copy carries.
constexpr char kCustomPart[] = "docProps/custom.xml";
// Counted to tell an edited copy from a reused one: a copy reused as it is adds no such event.
constexpr char kEditEvent[] = "bexil_common_customprops_modify";

/// Has the page make these calls in one turn of its loop, each answering "onAnswer".
void callInOneTurn(RemotePage &page, const QList<std::pair<QString, QVariantMap>> &calls)
{
    QStringList texts;
    // Each pair is copied, so adding the callback leaves the caller's arguments as they were.
    for (auto [method, args] : calls) {
        args.insert("callback", "onAnswer");
        const QByteArray json =
            QJsonDocument(QJsonObject::fromVariantMap(args)).toJson(QJsonDocument::Compact);
        texts.append(QString("halix.call('%1', %2)").arg(method, json));
    }
    // The comma operator runs the calls from left to right within one script, so the page's loop
    // cannot turn between them. Two calls become "(halix.call('a', {...}), halix.call('b', {...}),
    // 0)", whose value is the plain 0 and not what the last call returns.
    page.eval('(' + texts.join(", ") + ", 0)");
}

/// A page of the store or of the library, in this process, whose templates come from `files`.
class DownloadedFiles : public testing::Test
{
protected:
    void SetUp() override { store.start(); }

    // Takes the page count before opening, because that is the index the new page will get: with
    // one page open already, the new one is page(1).
    RemotePage &open(WidgetType type)
    {
        const int index = store.pageCount();
        openPage(type);
        return store.page(index);
    }

    // The changes go in last and so replace defaults of the same key; a key that is new, such as
    // "subUrls", is added. The address is only formed here: a test that expects a transfer must
    // also put plan.docx on the server.
    QVariantMap request(const QByteArray &document, const QVariantMap &changes = {}) const
    {
        QVariantMap args{{"wdid", "1"},
                         {"name", "Plan"},
                         {"url", files.url("/files/plan.docx")},
                         {"md5", md5Of(document)},
                         {"size", document.size()}};
        args.insert(changes);
        return args;
    }

    /// Within the template folder; a library page opens what a store page makes new files from.
    QStringList opened(const char *operation = "notifyNewFiles") const
    {
        // Cuts the template folder off each path, so that tests can compare with "plan/Plan.docx".
        // Store pages report under "notifyNewFiles" and library pages under "notifyOpenFiles", so
        // the operation has to fit the page.
        return openedFiles(operation).replaceInStrings(folder, "");
    }

    // The count is the total since the test began, not the number of new openings: to wait for the
    // next one, pass the earlier size plus one. On time-out the expectation fails and the result
    // is an empty string, since value() is then out of range.
    QString waitToOpen(int count, const char *operation = "notifyNewFiles") const
    {
        EXPECT_TRUE(waitFor([&] { return opened(operation).size() >= count; }));
        return opened(operation).value(count - 1);
    }

    /// Once the template's task is live, asks for it twice in one turn of the page's loop, the
    /// second time with the changes; what the two opened. The page listens to "onAnswer".
    QStringList openedByTwoInOneTurn(RemotePage &page, const QString &name,
                                     const QVariantMap &changes)
    {
        // The file's name is made from the given name because the last part of the address names
        // the template's folder: "upper.docx" ends up as "upper/Plan.docx". Each name thus gets a
        // folder and a task of its own.
        const QVariantMap first =
            request(document, {{"wdid", name}, {"url", files.add(name + ".docx", document)}});
        const int count = opened().size();
        page.ask("downloadTemplate", first);
        waitToOpen(count + 1);
        QVariantMap second = first;
        second.insert(changes);
        const int answers = page.heard("onAnswer").size();
        callInOneTurn(page, {{"downloadTemplate", first}, {"downloadTemplate", second}});
        // The index counts from 0, so answers + 1 is the second of the two new answers. With 3
        // heard before, they are numbers 3 and 4.
        page.waitToHear("onAnswer", answers + 1);
        // Skips what was open at the start and the one opening that made the task live. With none
        // before, the list is cut at index 1, and what remains belongs to the two calls in one
        // turn.
        return opened().mid(count + 1);
    }

    // Sends neither MD5 nor size. The id also names the file on the server, so each id has its own
    // folder; without a mark the request asks for no custom property and no edit takes place.
    QVariantMap templateRequest(const QString &id, const QString &mark = {})
    {
        QVariantMap args{
            {"wdid", id}, {"name", "Plan"}, {"url", files.add(id + ".docx", document)}};
        if (!mark.isEmpty())
            args.insert("addCustomProps", QVariantMap{{"MRVBexilFrontend", mark}});
        return args;
    }

    /// Makes every edit wait this long before it writes; the edit times out after 2 s.
    static void delayEdits(int milliseconds)
    {
        orx::KPluginsSettings settings;
        // The delay is set together with the debug switch. The settings outlast this call, so a
        // later call with 0 is needed to take the delay away again.
        EXPECT_TRUE(settings.store("kbexilcommon/kcustomprops/debug", true));
        EXPECT_TRUE(settings.store("kbexilcommon/kcustomprops/debugIOSleepMs", milliseconds));
    }

    /// The page's task of this resource once it shows this status; empty on time-out.
    static QJsonObject taskOnceIn(RemotePage &page, const QString &id, const QList<int> &statuses)
    {
        // Stays empty until a task has both the id and one of the statuses. Passing all the end
        // statuses lets a caller see a wrong ending at once, where waiting for the right one alone
        // would run into the time-out.
        QJsonObject found;
        const bool shows = waitFor([&] {
            const QJsonArray tasks = page.call("getDownloadList").toArray();
            for (const QJsonValue task : tasks) {
                if (task["id"] == id && statuses.contains(task["status"].toInt()))
                    found = task.toObject();
            }
            return !found.isEmpty();
        });
        EXPECT_TRUE(shows) << id << ": " << testing::PrintToString(page.call("getDownloadList"));
        return found;
    }

    /// Once the calls made so far have been answered, so that every event pushed before has
    /// arrived too.
    static int heardByNow(RemotePage &page, const QString &event)
    {
        page.call("getDownloadList");
        return page.heard(event).size();
    }

    const QByteArray document = sample::makeDocument(sample::DocumentKind::Docx);
    // Ends in a slash, as the tests append relative paths straight to it and cut it off as a
    // prefix.
    const QString folder = profilePath("templates/");
    FileServer files;
    // Declared after the file server and so destroyed before it: the server is still there while
    // the store goes down.
    TestStore store;
};

/// With the store core's MD5 check switched on; it reads its files when it loads.
class CheckedFiles : public DownloadedFiles
{
protected:
    // Runs once before the first test of this suite, and so ahead of the SetUp that starts the
    // store. Tests that depend on the MD5 being compared belong to this fixture.
    static void SetUpTestSuite() { setStoreCoreConfig(R"({"64963": {"enable": true}})"); }
};

// Asks for a custom property with this value. On a store page the edited copy then lies in
// "kbexilpage" below the template's folder, beside the template as it was fetched.
QVariantMap withMark(const QString &mark)
{
    return {{"addCustomProps", QVariantMap{{"MRVBexilFrontend", mark}}}};
}

} // namespace

TEST_F(CheckedFiles, AnUpdatedTemplateIsFetchedAgainAndItsCopyIsMadeAfresh)
{
    const QByteArray first = sample::makeDocument(sample::DocumentKind::Docx, "First");
    const QByteArray second = sample::makeDocument(sample::DocumentKind::Docx, "Second version");
    const QString copy = "plan/kbexilpage/Plan.docx";
    // Without a size, so that the MD5 alone tells the versions apart.
    const auto fetch = [&](RemotePage &page, const QByteArray &version, const QString &mark) {
        // Serves the new version under the same address, so that nothing but the MD5 in the
        // request announces the change.
        files.add("plan.docx", version);
        const int count = opened().size();
        QVariantMap changes = withMark(mark);
        changes.insert("size", 0);
        page.ask("downloadTemplate", request(version, changes));
        return waitToOpen(count + 1);
    };
    const auto copyHas = [&](const QByteArray &text) {
        // The angle brackets make the mark match as a whole text: ">two<" is not found in a longer
        // value that merely contains "two".
        return readZipEntry(folder + copy, kCustomPart).contains(">" + text + "<");
    };

    RemotePage &page = open(WidgetType::Store);
    EXPECT_EQ(fetch(page, first, "one"), copy);
    // The path is the same for both versions, so it proves nothing alone; the next checks look
    // into the template, the copy's text and its mark.
    EXPECT_EQ(fetch(page, second, "two"), copy);
    EXPECT_EQ(tolmar::readFile(folder + "plan/Plan.docx"), second);
    EXPECT_TRUE(readZipEntry(folder + copy, "word/document.xml").contains("Second version"));
    EXPECT_TRUE(copyHas("two"));
    EXPECT_EQ(files.requestCount(), 2);

    // A page of its own knows no task, as after a restart: the copy is reused only as it is.
    RemotePage &later = open(WidgetType::Store);
    // The same version and mark as before: the edit count stays at 2, which shows that the copy
    // was reused.
    EXPECT_EQ(fetch(later, second, "two"), copy);
    EXPECT_EQ(events(kEditEvent).size(), 2);
    // A new mark alone makes the copy anew, hence the third edit, while the template below it
    // still matches and the server sees no third request.
    EXPECT_EQ(fetch(later, second, "three"), copy);
    EXPECT_EQ(events(kEditEvent).size(), 3);
    EXPECT_TRUE(copyHas("three"));
    EXPECT_EQ(files.requestCount(), 2);
}

TEST_F(DownloadedFiles, TheLibraryFetchesAgainWhenTheFileAtItsTargetHasTheWrongSize)
{
    const QByteArray first = sample::makeDocument(sample::DocumentKind::Docx, "First");
    const QByteArray second = sample::makeDocument(sample::DocumentKind::Docx, "Second version");
    // The two versions must differ in size, as size is what this test relies on to tell them
    // apart.
    ASSERT_NE(first.size(), second.size());
    RemotePage &page = open(WidgetType::Library);
    const auto fetch = [&](const QByteArray &version) {
        files.add("plan.docx", version);
        return page.call("downloadTemplate", request(version));
    };

    // Each download ends by opening its file.
    EXPECT_NE(fetch(first), "-1");
    waitToOpen(1, "notifyOpenFiles");
    EXPECT_NE(fetch(second), "-1");
    waitToOpen(2, "notifyOpenFiles");
    EXPECT_EQ(tolmar::readFile(folder + "plan/Plan.docx"), second);
    // The file now matches the request, so no task is started and the answer is "-1", yet the file
    // is opened again. That accounts for three openings from two transfers.
    EXPECT_EQ(fetch(second), "-1");
    EXPECT_EQ(files.requestCount(), 2);
    EXPECT_THAT(opened("notifyOpenFiles"),
                ElementsAre("plan/Plan.docx", "plan/Plan.docx", "plan/Plan.docx"));
}

TEST_F(CheckedFiles, AnMd5InCapitalsMatchesItsFileEveryTime)
{
    files.add("plan.docx", document);
    const QVariantMap args = request(document, {{"md5", md5Of(document).toUpper()}});
    RemotePage &page = open(WidgetType::Store);
    EXPECT_NE(page.ask("downloadTemplate", args)["result"], "-1");
    waitToOpen(1);
    // The first request's task is still known to this page, so the second is answered "-1" and
    // opens the file from disk.
    EXPECT_EQ(page.ask("downloadTemplate", args)["result"], "-1");
    waitToOpen(2);
    // Without a task to go by, the earlier copy is compared; then the task checks it once more.
    EXPECT_NE(open(WidgetType::Store).ask("downloadTemplate", args)["result"], "-1");
    waitToOpen(3);

    // An MD5 compared letter by letter would show in one of these checks: as a second file, a
    // reported mismatch or another transfer.
    EXPECT_THAT(filesBelow(folder), ElementsAre("plan/Plan.docx"));
    EXPECT_THAT(opened(), testing::Each("plan/Plan.docx"));
    EXPECT_THAT(events("bexilshop_public_md5check"), IsEmpty());
    EXPECT_EQ(files.requestCount(), 1);
}

TEST_F(DownloadedFiles, TwoRequestsInOneTurnForATemplateOnDiskOpenItOnce)
{
    // The tests use writeOwnFile for a file that counts as the add-on's own and writeFile for one
    // of the user's. Only the former may be taken for the template here.
    writeOwnFile(folder + "plan/Plan.docx", document);
    RemotePage &page = open(WidgetType::Store);
    page.listen("onAnswer");
    callInOneTurn(
        page, {{"downloadTemplate", request(document)}, {"downloadTemplate", request(document)}});

    page.waitToHear("onAnswer", 1);
    // Both calls get the same answer, as they share one task; the list below holds a single entry.
    EXPECT_EQ(page.heard("onAnswer")[0], page.heard("onAnswer")[1]);
    EXPECT_TRUE(waitFor([&] { return page.call("getDownloadList")[0]["status"] == 5; }));
    EXPECT_EQ(page.call("getDownloadList").toArray().size(), 1);
    EXPECT_THAT(opened(), ElementsAre("plan/Plan.docx"));
    // The file on disk has the requested size, so it is used without a transfer.
    EXPECT_EQ(files.requestCount(), 0);
}

// Fonts and templates draw their ids from separate ranges that may overlap. The number 42 and the
// text "42" come to the same id here, so the kind has to tell the tasks apart.
TEST_F(DownloadedFiles, AFontWithATemplatesIdLeavesThatTemplateAlone)
{
    files.add("plan.docx", document);
    QVariantMap font{{"id", 42},
                     {"name", "Almanac"},
                     {"url", files.add("font.zip", buildZip({{"a.ttf", "glyphs"}}))}};
    // An address below "/held/" sends part of the file and then waits for files.release(), which
    // keeps the template's task running while the font is asked for.
    const QVariantMap held =
        request(document, {{"wdid", "42"}, {"url", files.url("/held/plan.docx")}});

    RemotePage &store = open(WidgetType::Store);
    EXPECT_NE(store.ask("downloadTemplate", held)["result"], "-1");
    EXPECT_TRUE(waitFor([&] { return store.call("getDownloadList")[0]["percent"] == 50; }));
    EXPECT_NE(store.call("downloadOnlineFont", font), "-1");
    // Two entries show that the font neither replaced nor joined the template's task of the same
    // id.
    ASSERT_EQ(store.call("getDownloadList").toArray().size(), 2);

    RemotePage &library = open(WidgetType::Library);
    library.listen("downloadComplete");
    QVariantMap draft = held;
    // Another name gives the library a target file of its own, so the two held transfers do not
    // meet on disk.
    draft.insert("name", "Draft");
    EXPECT_NE(library.call("downloadTemplate", draft), "-1");
    // The held template, the font and now the held draft. Waiting for the third makes sure that
    // the draft is under way before the font with its id is asked for.
    EXPECT_TRUE(waitFor([&] { return files.requestCount() == 3; }));
    font.insert("name", "Almanac Sans");
    library.call("downloadOnlineFont", font);

    files.release();
    // Both templates still arrive after the release, each through the opening operation of its own
    // kind of page.
    EXPECT_EQ(waitToOpen(1), "plan/Plan.docx");
    EXPECT_EQ(waitToOpen(1, "notifyOpenFiles"), "plan/Draft.docx");
}

TEST_F(CheckedFiles, EachRequestForATemplateOnDiskHasATaskOfItsOwnThatEnds)
{
    // Fetched by the first request; the others take it from disk.
    files.add("plan.docx", document);
    RemotePage &page = open(WidgetType::Library);
    const QStringList marks{"one", "two", "three", "four"};
    // Each round has a different mark, so each needs an edit of its own although the template's
    // bytes stay the same. Reading the mark from the opened file ties that file to its request.
    for (const QString &mark : marks) {
        SCOPED_TRACE(mark.toStdString());
        EXPECT_NE(page.call("downloadTemplate", request(document, withMark(mark))), "-1");
        const QString copy = folder + waitToOpen(marks.indexOf(mark) + 1, "notifyOpenFiles");
        EXPECT_TRUE(readZipEntry(copy, kCustomPart).contains(">" + mark.toUtf8() + "<"));
    }
    // True for an empty list as well, which is why the size is checked separately below.
    const auto allEnded = [&] {
        const QJsonArray tasks = page.call("getDownloadList").toArray();
        return std::all_of(tasks.begin(), tasks.end(),
                           [](const QJsonValue &task) { return task["status"] == 5; });
    };
    EXPECT_TRUE(waitFor(allEnded));
    // Four requests for one id leave one entry in the list: a later task takes the place of the
    // one before it.
    EXPECT_EQ(page.call("getDownloadList").toArray().size(), 1);
    EXPECT_EQ(files.requestCount(), 1);
}

TEST_F(DownloadedFiles, AFontAskedForAgainBeforeItsInstallEndsIsInstalledFromTheLaterPackage)
{
    const QByteArray font = readableFont();
    const QString good = files.add("good.zip", buildZip({{"a.ttf", font}}));
    const QString cache = profilePath("home/bexilFonts/cache");
    RemotePage &page = open(WidgetType::Store);
    const auto ask = [&](int id, const QString &url, const QString &md5) {
        const QVariantMap args{
            {"id", id}, {"name", QString("Font %1").arg(id)}, {"url", url}, {"md5", md5}};
        EXPECT_NE(page.call("downloadOnlineFont", args), "-1");
    };

    // Asked for again while the first package unpacks, in full before it is refused.
    ask(1, files.add("zeros.zip", buildZeroBomb(kMaxFontFileSize)), {});
    ASSERT_TRUE(waitFor([&] { return !QDir(cache).entryList({"unpack-*"}).isEmpty(); }));
    ask(1, good, md5Of(font));
    // A wrong MD5, and at once the right one.
    ask(2, good, QString(32, '0'));
    ask(2, good, md5Of(font));

    const auto statuses = [&] {
        QList<int> found;
        const QJsonArray tasks = page.call("getDownloadList").toArray();
        for (const QJsonValue task : tasks)
            found.append(task["status"].toInt());
        return found;
    };
    // Status 0 means that the task still runs. Waiting for its absence lets any ending through,
    // and the next check then demands 5 for both fonts.
    EXPECT_TRUE(waitFor([&] { return !statuses().contains(0); }));
    EXPECT_THAT(statuses(), ElementsAre(5, 5));
    for (const char *name : {"Font 1", "Font 2"})
        EXPECT_EQ(page.call("isFontInstall", QVariantMap{{"name", name}}), "1") << name;
    // The refused and replaced packages and their unpack folders have to go as well; of the cache
    // only the font list may remain.
    EXPECT_TRUE(waitFor([&] { return filesBelow(cache) == QStringList{"jsonCache/fontsdata"}; }))
        << filesBelow(cache).join(' ');
}

TEST_F(CheckedFiles, RequestsInOneTurnThatDifferOnlyInHowTheyWriteTheFileOpenItOnce)
{
    RemotePage &page = open(WidgetType::Store);
    page.listen("onAnswer");
    // Both spellings describe the file that the live task already has: an MD5 in capitals, and a
    // size of 0, which stands for none. Neither may count as a different request, so one opening
    // remains.
    EXPECT_THAT(openedByTwoInOneTurn(page, "upper", {{"md5", md5Of(document).toUpper()}}),
                ElementsAre("upper/Plan.docx"));
    EXPECT_THAT(openedByTwoInOneTurn(page, "unsized", {{"size", 0}}),
                ElementsAre("unsized/Plan.docx"));
}

TEST_F(DownloadedFiles, TwoRequestsInOneTurnOpenOnceThoughTheFirstIsAnsweredAtOnce)
{
    RemotePage &page = open(WidgetType::Store);
    page.listen("onAnswer");
    // The task is live and its file on disk, so the first call can be answered before the second
    // is handled. The second must still be recognised as the same request.
    EXPECT_THAT(openedByTwoInOneTurn(page, "plan", {}), ElementsAre("plan/Plan.docx"));
    EXPECT_EQ(page.heard("onAnswer").at(0), page.heard("onAnswer").at(1));
}

TEST_F(CheckedFiles, ACancelWhileARequestIsCheckedEndsIt)
{
    files.add("plan.docx", document);
    RemotePage &page = open(WidgetType::Store);
    page.listen("onAnswer");
    const auto askAndCancel = [&] {
        const int count = page.heard("onAnswer").size();
        // The id "1" is the request's default "wdid", so the cancel meets the request made just
        // before it in the same turn.
        callInOneTurn(page,
                      {{"downloadTemplate", request(document)}, {"cancelDownload", {{"id", "1"}}}});
        return page.waitToHear("onAnswer", count)["result"];
    };

    // While its path is chosen, and then while the file of its live task is checked.
    EXPECT_EQ(askAndCancel(), "-1");
    EXPECT_NE(page.ask("downloadTemplate", request(document))["result"], "-1");
    waitToOpen(1);
    EXPECT_EQ(askAndCancel(), "-1");
    // The second cancel also removed the live task from the list, not just the request that was
    // being checked.
    EXPECT_THAT(page.call("getDownloadList").toArray(), IsEmpty());

    // What opens next is another template's.
    const QString other = files.add("other.docx", document);
    page.ask("downloadTemplate", request(document, {{"wdid", "2"}, {"url", other}}));
    EXPECT_EQ(waitToOpen(2), "other/Plan.docx");
    // A cancelled request that opened its file after all would come before the other template or
    // add a third opening. The two transfers are the uncancelled request and the other template.
    EXPECT_EQ(opened().size(), 2);
    EXPECT_EQ(files.requestCount(), 2);
}

TEST_F(DownloadedFiles, CallsThatNameNoKindFindATemplateBehindAFontOfItsId)
{
    files.add("font.zip", buildZip({{"a.ttf", readableFont()}}));
    files.add("plan.docx", document);
    RemotePage &page = open(WidgetType::Store);
    const QVariantMap font{{"id", 42}, {"name", "Almanac"}, {"url", files.url("/held/font.zip")}};
    EXPECT_NE(page.call("downloadOnlineFont", font), "-1");
    EXPECT_NE(page.ask("downloadTemplate", request(document, {{"wdid", "42"}}))["result"], "-1");
    waitToOpen(1);
    // Makes sure that the font comes first in the list and still runs; otherwise a lookup by id
    // alone would never meet it before the template.
    ASSERT_EQ(page.call("getDownloadList")[0]["status"], 0);

    // The call gives an id and no kind. The font has no finished file yet, so "1" can only come
    // from the template behind it.
    EXPECT_EQ(page.call("isLocalFileExists", QVariantMap{{"id", "42"}}), "1");
    page.call("openLocalFileDir", QVariantMap{{"id", "42"}});
    EXPECT_EQ(actions("exploreTo"), (QJsonArray{QJsonObject{{"path", folder + "plan"}}}));
    files.release();
}

TEST_F(DownloadedFiles, TwoEditsOfOneCopyAtOnceEachOpenWhatTheyAskedFor)
{
    // Each edit waits a little before it writes, so that two of them would overlap.
    orx::KPluginsSettings settings;
    EXPECT_TRUE(settings.store("kbexilcommon/kcustomprops/debug", true));
    EXPECT_TRUE(settings.store("kbexilcommon/kcustomprops/debugIOSleepMs", 100));
    files.add("plan.docx", document);
    RemotePage &page = open(WidgetType::Store);
    const QString copy = folder + "plan/kbexilpage/Plan.docx";
    // The mark that the copy holds as each document opens.
    QStringList seen;
    const KHalixTabBar *tabs = KHalixApplication::instance()->mainWindows().first()->tabBar();
    // Reads the copy at the moment its tab is added, because the next edit writes to the same
    // path; a look at the end would show the last mark alone.
    QObject::connect(tabs, &KHalixTabBar::tabAddFinished, [&] {
        const QByteArray part = readZipEntry(copy, kCustomPart);
        const QByteArray open = "<vt:lpwstr>";
        // Finds the property's name first and then the value element after it, so that other
        // properties are passed over. From "<vt:lpwstr>a1</vt:lpwstr>" it takes "a1".
        const int start = part.indexOf(open, part.indexOf("MRVBexilFrontend")) + open.size();
        seen.append(part.mid(start, part.indexOf("</vt:lpwstr>", start) - start));
    });

    QStringList asked{"first"};
    page.ask("downloadTemplate", request(document, withMark("first")));
    ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
    for (int round = 1; round <= 5; ++round) {
        const QString first = QString("a%1").arg(round);
        const QString second = QString("b%1").arg(round);
        asked << first << second;
        callInOneTurn(page, {{"downloadTemplate", request(document, withMark(first))},
                             {"downloadTemplate", request(document, withMark(second))}});
        // Waits for both openings before the next round, so that just the two edits of one round
        // can overlap. After five rounds there are 11 marks.
        ASSERT_TRUE(waitFor([&] { return seen.size() == asked.size(); }));
    }
    // Compares order as well as content: if the second edit wrote before the first document
    // opened, "b1" would stand where "a1" belongs.
    EXPECT_EQ(seen, asked);
    EXPECT_EQ(files.requestCount(), 1);
}

/// The user saves over the template's file while its download waits; what they saved stays, and
/// the page hears that its file could not be put there.
class SavedMeanwhile : public DownloadedFiles
{
protected:
    const QString path = folder + "plan/Plan.docx";
    const QByteArray saved = "the user's own work";

    // Looks at the first entry of the list, so the template's task has to be the page's first. The
    // folder must hold the saved file alone: neither a partial download nor a numbered copy may
    // stay behind.
    void expectSaveKept(RemotePage &page)
    {
        const auto ended = [&] { return page.call("getDownloadList")[0]["status"] != 0; };
        ASSERT_TRUE(waitFor(ended));
        EXPECT_EQ(page.call("getDownloadList")[0]["status"], 6);
        EXPECT_EQ(page.call("getDownloadList")[0]["errCode"], 8);
        EXPECT_EQ(tolmar::readFile(path), saved);
        EXPECT_THAT(filesBelow(folder + "plan"), ElementsAre("Plan.docx"));
        EXPECT_THAT(opened(), IsEmpty());
    }
};

TEST_F(SavedMeanwhile, WhileTheFirstAddressStallsBeforeTheNextOneServes)
{
    // The add-on's earlier edition; the first address sends too much, once it is released.
    writeOwnFile(path, sample::makeDocument(sample::DocumentKind::Docx, "Earlier edition"));
    // Half as long again as the size in the request, so this address cannot satisfy it and the one
    // in "subUrls" has its turn.
    const QByteArray tooLong = document + QByteArray(document.size() / 2, 'x');
    files.add("plan.docx", tooLong);
    const QString right = files.add("right.docx", document);
    RemotePage &page = open(WidgetType::Store);
    page.ask("downloadTemplate", request(document, {{"url", files.url("/held/plan.docx")},
                                                    {"subUrls", QStringList{right}}}));
    // Progress above 0 shows that the download has begun, so the save below falls between its
    // start and its end.
    ASSERT_TRUE(waitFor([&] { return page.call("getDownloadList")[0]["percent"].toInt() > 0; }));

    writeFile(path, saved);
    files.release();
    expectSaveKept(page);
    // Both addresses were asked, so the task failed at putting the file in place and not for want
    // of a second try.
    EXPECT_EQ(files.requestCount(), 2);
}

TEST_F(SavedMeanwhile, WhileTheRequestWaitsForItsTurn)
{
    // The transfers that run at once, held.
    files.add("picture.png", QByteArray(4096, 'p'));
    files.add("plan.docx", document);
    RemotePage &page = open(WidgetType::Store);
    constexpr int kRunning = 32;
    for (int index = 0; index < kRunning; ++index) {
        // A different "wdid" for each makes 32 separate tasks, although they share one address and
        // one name.
        page.call("downloadPicture", QVariantMap{{"wdid", QString("p%1").arg(index)},
                                                 {"name", "picture.png"},
                                                 {"url", files.url("/held/picture.png")}});
    }
    // All 32 have to be at the server before the template is asked for, or it could take one of
    // the places and start at once.
    ASSERT_TRUE(waitFor([&] { return files.requestCount() == kRunning; }));
    page.ask("downloadTemplate", request(document));

    writeFile(path, saved);
    files.release();
    // Searches by id, since the pictures share this list and the template is not its first entry.
    const auto templateEnded = [&] {
        const QJsonArray tasks = page.call("getDownloadList").toArray();
        return std::any_of(tasks.begin(), tasks.end(), [](const QJsonValue &task) {
            return task["id"] == "1" && task["status"] != 0;
        });
    };
    ASSERT_TRUE(waitFor(templateEnded));
    // The template was requested from the server after all; its status 6 comes from the file that
    // was saved in the meantime.
    EXPECT_EQ(files.requestCount(), kRunning + 1);
    const QJsonArray tasks = page.call("getDownloadList").toArray();
    const auto plan = std::find_if(tasks.begin(), tasks.end(),
                                   [](const QJsonValue &task) { return task["id"] == "1"; });
    EXPECT_EQ((*plan)["status"], 6);
    EXPECT_EQ((*plan)["errCode"], 8);
    EXPECT_EQ(tolmar::readFile(path), saved);
    EXPECT_THAT(filesBelow(folder + "plan"), ElementsAre("Plan.docx"));
}

TEST_F(DownloadedFiles, TwoPagesAskingForOneTemplateAtOnceBothGetIt)
{
    files.add("plan.docx", document);
    const QVariantMap args = request(document, {{"url", files.url("/held/plan.docx")}});
    RemotePage &first = open(WidgetType::Store);
    RemotePage &second = open(WidgetType::Store);
    first.ask("downloadTemplate", args);
    second.ask("downloadTemplate", args);
    // Two requests at once show that each page runs a transfer of its own to the same target file.
    // Both are held here, so they finish close together.
    ASSERT_TRUE(waitFor([&] { return files.requestCount() == 2; }));

    files.release();
    for (RemotePage *page : {&first, &second}) {
        EXPECT_TRUE(waitFor([&] { return page->call("getDownloadList")[0]["status"] != 0; }));
        EXPECT_EQ(page->call("getDownloadList")[0]["status"], 5);
    }
    waitToOpen(2);
    EXPECT_THAT(opened(), ElementsAre("plan/Plan.docx", "plan/Plan.docx"));
    // The page that finishes second must accept the file of the first, without making a numbered
    // one beside it.
    EXPECT_THAT(filesBelow(folder + "plan"), ElementsAre("Plan.docx"));
}

TEST_F(CheckedFiles, ASizeBelowOneIsNoSize)
{
    files.add("plan.docx", document);
    RemotePage &page = open(WidgetType::Store);
    // The first round downloads the file and the other two find it on disk, so one transfer serves
    // all three. A negative size taken literally would match no file and cause another.
    for (const int size : {-1, -2, 0}) {
        SCOPED_TRACE(size);
        const int count = opened().size();
        page.ask("downloadTemplate", request(document, {{"size", size}}));
        EXPECT_EQ(waitToOpen(count + 1), "plan/Plan.docx");
    }
    EXPECT_THAT(filesBelow(folder + "plan"), ElementsAre("Plan.docx"));
    EXPECT_THAT(events("bexilshop_public_md5check"), IsEmpty());
    EXPECT_EQ(files.requestCount(), 1);
}

TEST_F(DownloadedFiles, AFontTaskEndsInTheListWithTheStatusOfItsInstallOnEitherPage)
{
    const QByteArray font = readableFont();
    const QString package = files.add("font.zip", buildZip({{"a.ttf", font}}));
    // The three endings: 5 for an installed font, 8 for a font whose MD5 differs from the one
    // asked for, and 7 for a package that cannot be unpacked.
    const std::tuple<const char *, QString, QString, int> cases[] = {
        {"Installed", package, md5Of(font), 5},
        {"Other", package, md5Of("other glyphs"), 8},
        {"Unpacked", files.add("text.zip", "not an archive"), {}, 7},
    };
    for (const WidgetType type : {WidgetType::Store, WidgetType::Library}) {
        RemotePage &page = open(type);
        for (const auto &[name, url, md5, status] : cases) {
            // Statuses are below 10, so each pair of page type and case has its own id: a type of
            // 1 with status 8 gives "18".
            const QString id = QString::number(int(type) * 10 + status);
            const QString fontName = QString("%1 %2").arg(name).arg(int(type));
            SCOPED_TRACE(fontName.toStdString());
            page.call("downloadOnlineFont",
                      QVariantMap{{"id", id}, {"name", fontName}, {"url", url}, {"md5", md5}});
            const QJsonObject task = taskOnceIn(page, id, {5, 6, 7, 8});
            EXPECT_EQ(task["status"], status);
            // Holds for the failed cases too: the transfer itself was complete, and the install
            // ended the task.
            EXPECT_EQ(task["percent"], 100);
            if (status == 5) {
                // Once installed, the task's name is the full path of the font file, called after
                // the requested name and not after "a.ttf" in the package.
                EXPECT_EQ(task["name"], profilePath("home/bexilFonts/" + fontName + ".ttf"));
            }
        }
    }
}

TEST_F(DownloadedFiles, ALibraryFontRequestThatCannotStartIsRefusedAsTheStoreRefusesIt)
{
    RemotePage &storePage = open(WidgetType::Store);
    RemotePage &library = open(WidgetType::Library);
    library.listen("downloadComplete");
    library.listen("downloadFailed");
    const QString url = files.add("font.zip", buildZip({{"a.ttf", readableFont()}}));
    // Three names that cannot serve as a file name, each with a good address, and then a good name
    // without an address. Each request thus has a single reason to be refused.
    const std::pair<QString, QString> requests[] = {
        {"a/b", url}, {"..", url}, {"", url}, {"Fine", ""}};
    for (const auto &[name, address] : requests) {
        const QVariantMap args{{"id", 7}, {"name", name}, {"url", address}};
        EXPECT_EQ(storePage.call("downloadOnlineFont", args), "-1") << name;
        EXPECT_EQ(library.call("downloadOnlineFont", args), "-1") << name;
    }
    EXPECT_EQ(library.call("getDownloadList"), QJsonArray());
    EXPECT_EQ(heardByNow(library, "downloadComplete") + library.heard("downloadFailed").size(), 0);
}

TEST_F(DownloadedFiles, EachLibraryPageHearsEachFinalEventOnce)
{
    RemotePage &starter = open(WidgetType::Library);
    RemotePage &other = open(WidgetType::Library);
    for (RemotePage *page : {&starter, &other}) {
        page->listen("downloadComplete");
        page->listen("downloadFailed");
    }
    starter.call("downloadTemplate", templateRequest("ok"));
    for (RemotePage *page : {&starter, &other})
        page->waitToHear("downloadComplete");
    QVariantMap failing = templateRequest("bad");
    // An address below "/busy/" makes the download fail, which brings about the other final event.
    failing.insert("url", files.url("/busy/bad.docx"));
    starter.call("downloadTemplate", failing);
    for (RemotePage *page : {&starter, &other})
        page->waitToHear("downloadFailed");

    for (RemotePage *page : {&starter, &other}) {
        // By now both pages have heard the failure, and the call inside heardByNow brings in
        // whatever was pushed before it. A second announcement would therefore be counted here.
        EXPECT_EQ(heardByNow(*page, "downloadComplete"), 1);
        EXPECT_EQ(page->heard("downloadFailed").size(), 1);
    }
}

TEST_F(DownloadedFiles, ACancelDuringTheStoresEditEndsTheTaskThereAndOpensNothing)
{
    delayEdits(0);
    RemotePage &page = open(WidgetType::Store);
    // Downloaded and opened once without an edit, so that the next request is answered "-1"
    // from the live task.
    EXPECT_NE(page.ask("downloadTemplate", templateRequest("live"))["result"], "-1");
    ASSERT_TRUE(waitFor([] { return openedFiles("notifyNewFiles").size() == 1; }));

    // Ten minutes, far beyond the edit's time-out, so the edits stay open long enough to be
    // cancelled and then end by timing out.
    delayEdits(600000);
    EXPECT_NE(page.ask("downloadTemplate", templateRequest("new", "a"))["result"], "-1");
    EXPECT_EQ(page.ask("downloadTemplate", templateRequest("live", "b"))["result"], "-1");
    for (const char *id : {"new", "live"}) {
        // Status 2 shows while the copy is being edited. Cancelling before it appears would test
        // the download and not the edit.
        taskOnceIn(page, id, {2});
        page.call("cancelDownload", QVariantMap{{"id", id}});
    }
    // Each edit times out, which would open the download.
    ASSERT_TRUE(waitFor([] { return events(kEditEvent).size() == 2; }));
    page.call("getDownloadList");
    // The one opening is the first, unedited request for "live"; neither of the two timed-out
    // edits added to it.
    EXPECT_EQ(openedFiles("notifyNewFiles").size(), 1);
    EXPECT_THAT(page.call("getDownloadList").toArray(), IsEmpty());
}

TEST_F(DownloadedFiles, ALibraryTemplateIsAnnouncedOnceReadyAndNotWhenCancelledDuringItsEdit)
{
    delayEdits(600000);
    RemotePage &starter = open(WidgetType::Library);
    RemotePage &other = open(WidgetType::Library);
    for (RemotePage *page : {&starter, &other}) {
        page->listen("downloadComplete");
        page->listen("downloadCanceled");
    }
    starter.call("downloadTemplate", templateRequest("plan", "a"));
    taskOnceIn(starter, "plan", {2});
    // The bytes are there, but the file is not ready while its edit runs, so the page must not
    // have heard of it yet.
    EXPECT_EQ(heardByNow(starter, "downloadComplete"), 0);
    starter.call("cancelDownload", QVariantMap{{"id", "plan"}});
    other.waitToHear("downloadCanceled");

    ASSERT_TRUE(waitFor([] { return events(kEditEvent).size() == 1; }));
    for (RemotePage *page : {&starter, &other})
        EXPECT_EQ(heardByNow(*page, "downloadComplete"), 0);
    EXPECT_THAT(openedFiles("notifyOpenFiles"), IsEmpty());

    // A file that a live task fetched is announced once its edit has ended too.
    starter.call("downloadTemplate", templateRequest("live"));
    other.waitToHear("downloadComplete");
    // The task was started by the other library page, and still the answer is "-1": library pages
    // share it, unlike the store pages above.
    EXPECT_EQ(other.call("downloadTemplate", templateRequest("live", "b")), "-1");
    EXPECT_EQ(heardByNow(other, "downloadComplete"), 1);
    ASSERT_TRUE(waitFor([] { return events(kEditEvent).size() == 2; }));
    // Index 1 is the second announcement, the one for the edited file. The count above was still 1
    // while that edit ran.
    other.waitToHear("downloadComplete", 1);
}

TEST_F(DownloadedFiles, AFontCancelledOrAskedForAgainBeforeItsInstallEndsAsTheLastRequestAsked)
{
    const QByteArray serif = readableFont();
    const QByteArray sans = tolmar::readFile(HALIX_SAMPLE_FONTS_DIR "/DejaVuSans.ttf");
    const QString serifPackage = files.add("serif.zip", buildZip({{"a.ttf", serif}}));
    const QString sansPackage = files.add("sans.zip", buildZip({{"a.ttf", sans}}));
    const QString bomb = files.add("zeros.zip", buildZeroBomb(kMaxFontFileSize));
    const QString fonts = profilePath("home/bexilFonts/");
    // Lists the downloaded packages of one font that still wait in the cache, by the font's name
    // between braces.
    const auto packages = [&](const QString &name) {
        return QDir(fonts + "cache").entryList({"~{" + name + "}-*"});
    };
    for (const WidgetType type : {WidgetType::Store, WidgetType::Library}) {
        RemotePage &page = open(type);
        // The page type is part of each name, so a font installed in the first pass cannot pass
        // for the result of the second.
        const QString replaced = QString("Replaced %1").arg(int(type));
        const QString cancelled = QString("Cancelled %1").arg(int(type));
        // Each is fetched while the installs asked for before it, which unpack in full, run.
        const auto ask = [&](int id, const QString &name, const QString &url, const QString &md5) {
            // Compares with the packages there before, as a second request for the same name must
            // be seen to bring its own. Once that has arrived, the next request cannot overtake
            // it.
            const QStringList before = packages(name);
            EXPECT_NE(
                page.call("downloadOnlineFont",
                          QVariantMap{{"id", id}, {"name", name}, {"url", url}, {"md5", md5}}),
                "-1");
            EXPECT_TRUE(waitFor([&] {
                const QStringList now = packages(name);
                return std::any_of(now.begin(), now.end(),
                                   [&](const QString &each) { return !before.contains(each); });
            }));
            page.call("getDownloadList");
        };
        for (const int id : {1, 2})
            ask(id, QString("Bomb %1").arg(id), bomb, {});
        ASSERT_TRUE(
            waitFor([&] { return !QDir(fonts + "cache").entryList({"unpack-*"}).isEmpty(); }));
        ask(3, replaced, serifPackage, md5Of(serif));
        // The same id and name with other bytes: the later package has to win although the earlier
        // one already waits in the cache.
        ask(3, replaced, sansPackage, md5Of(sans));
        ask(4, cancelled, serifPackage, md5Of(serif));
        page.call("cancelDownload", QVariantMap{{"id", 4}});
        EXPECT_EQ(taskOnceIn(page, "3", {5, 6, 7, 8})["status"], 5);
        EXPECT_TRUE(tolmar::readFile(fonts + replaced + ".ttf") == sans);
        // When no package is left, no install can follow, so the absence of the cancelled font
        // below is final and not just early.
        EXPECT_TRUE(waitFor([&] { return QDir(fonts + "cache").entryList({"~{*"}).isEmpty(); }));
        EXPECT_FALSE(QFile::exists(fonts + cancelled + ".ttf"));
        EXPECT_EQ(page.call("isFontInstall", QVariantMap{{"name", cancelled}}), "0");
    }
}

// Without a live task the two requests end in a single opening, which has to carry the later mark.
// The order in which pool threads finish varies, so the race is run 50 times.
TEST_F(DownloadedFiles, OfTwoRequestsInOneTurnForATemplateOnDiskTheLaterOneWins)
{
    RemotePage &page = open(WidgetType::Store);
    page.listen("onAnswer");
    constexpr int kRounds = 50;
    int earlierWon = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Without a live task, each request chooses its path on the thread pool.
        const QString id = QString("r%1").arg(round);
        writeOwnFile(folder + id + "/Plan.docx", document);
        const QVariantMap base =
            request(document, {{"wdid", id}, {"url", files.url("/files/" + id + ".docx")}});
        QVariantMap earlier = base;
        earlier.insert(withMark("earlier"));
        QVariantMap later = base;
        later.insert(withMark("later"));
        const int answers = page.heard("onAnswer").size();
        callInOneTurn(page, {{"downloadTemplate", earlier}, {"downloadTemplate", later}});
        page.waitToHear("onAnswer", answers + 1);
        ASSERT_EQ(waitToOpen(round + 1), id + "/kbexilpage/Plan.docx");
        // Counts the rounds lost and goes on, so that a failure tells how often the earlier
        // request won.
        if (readZipEntry(folder + opened().last(), kCustomPart).contains(">earlier<"))
            ++earlierWon;
    }
    EXPECT_EQ(earlierWon, 0) << "of " << kRounds;
    EXPECT_EQ(opened().size(), kRounds);
    EXPECT_EQ(files.requestCount(), 0);
}

TEST_F(DownloadedFiles, ANumberedFileServesOnlyTheTemplateThatItWasWrittenFor)
{
    // Both names keep "Plan 1" before their first point, and so share the numbered names.
    const QByteArray earlier = sample::makeDocument(sample::DocumentKind::Docx, "Plan 1.0");
    const QByteArray later = sample::makeDocument(sample::DocumentKind::Docx, "Plan 1.5, longer");
    ASSERT_NE(earlier.size(), later.size());
    // The user's files occupy both plain names, which forces each template to a numbered name.
    writeFile(folder + "plan/Plan 1.0.docx", "the user's");
    writeFile(folder + "plan/Plan 1.5.docx", "the user's too");
    RemotePage &page = open(WidgetType::Store);
    // The task's file, once the task has ended.
    const auto fetch = [&](const QString &id, const QString &name, const QByteArray &bytes) {
        // Two addresses of one last part, which names the folder.
        const QString url = files.add(id + "/plan.docx", bytes);
        page.ask("downloadTemplate", request(bytes, {{"wdid", id}, {"name", name}, {"url", url}}));
        const auto task = [&] {
            const QJsonArray tasks = page.call("getDownloadList").toArray();
            const auto found =
                std::find_if(tasks.begin(), tasks.end(),
                             [&](const QJsonValue &item) { return item["id"] == id; });
            // A task that is not listed yet gives a null value, whose status never equals 5, so
            // the wait simply goes on.
            return found == tasks.end() ? QJsonValue() : *found;
        };
        EXPECT_TRUE(waitFor([&] { return task()["status"] == 5; }));
        return task()["name"].toString().remove(folder);
    };

    EXPECT_EQ(fetch("10", "Plan 1.0", earlier), "plan/Plan 1(1).docx");
    // "Plan 1(1).docx" exists but was written for the other template, so the search moves on to 2.
    EXPECT_EQ(fetch("15", "Plan 1.5", later), "plan/Plan 1(2).docx");
    // Asked for again, the first template finds its own numbered file, neither taking a third
    // number nor causing a third transfer.
    EXPECT_EQ(fetch("10", "Plan 1.0", earlier), "plan/Plan 1(1).docx");
    EXPECT_EQ(tolmar::readFile(folder + "plan/Plan 1(1).docx"), earlier);
    EXPECT_EQ(tolmar::readFile(folder + "plan/Plan 1(2).docx"), later);
    EXPECT_EQ(files.requestCount(), 2);
}
