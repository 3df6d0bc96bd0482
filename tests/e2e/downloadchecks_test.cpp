#include "sample/documents.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"

#include <QJsonDocument>

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using WidgetType = KHalixPage::WidgetType;

namespace {

constexpr char kCustomPart[] = "docProps/custom.xml";
constexpr char kEditEvent[] = "bexil_common_customprops_modify";

/// A page of the store or of the library, in this process, whose templates come from `files`.
class DownloadedFiles : public testing::Test
{
protected:
    void SetUp() override { store.start(); }

    RemotePage &open(WidgetType type)
    {
        const int index = store.pageCount();
        openPage(type);
        return store.page(index);
    }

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
        return openedFiles(operation).replaceInStrings(folder, "");
    }

    QString waitToOpen(int count, const char *operation = "notifyNewFiles") const
    {
        EXPECT_TRUE(waitFor([&] { return opened(operation).size() >= count; }));
        return opened(operation).value(count - 1);
    }

    const QByteArray document = sample::makeDocument(sample::DocumentKind::Docx);
    const QString folder = profilePath("templates/");
    FileServer files;
    TestStore store;
};

/// With the store core's MD5 check switched on; it reads its files when it loads.
class CheckedFiles : public DownloadedFiles
{
protected:
    static void SetUpTestSuite() { setStoreCoreConfig(R"({"64963": {"enable": true}})"); }
};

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
        files.add("plan.docx", version);
        const int count = opened().size();
        QVariantMap changes = withMark(mark);
        changes.insert("size", 0);
        page.ask("downloadTemplate", request(version, changes));
        return waitToOpen(count + 1);
    };
    const auto copyHas = [&](const QByteArray &text) {
        return readZipEntry(folder + copy, kCustomPart).contains(">" + text + "<");
    };

    RemotePage &page = open(WidgetType::Store);
    EXPECT_EQ(fetch(page, first, "one"), copy);
    EXPECT_EQ(fetch(page, second, "two"), copy);
    EXPECT_EQ(tolmar::readFile(folder + "plan/Plan.docx"), second);
    EXPECT_TRUE(readZipEntry(folder + copy, "word/document.xml").contains("Second version"));
    EXPECT_TRUE(copyHas("two"));
    EXPECT_EQ(files.requestCount(), 2);

    // A page of its own knows no task, as after a restart: the copy is reused only as it is.
    RemotePage &later = open(WidgetType::Store);
    EXPECT_EQ(fetch(later, second, "two"), copy);
    EXPECT_EQ(events(kEditEvent).size(), 2);
    EXPECT_EQ(fetch(later, second, "three"), copy);
    EXPECT_EQ(events(kEditEvent).size(), 3);
    EXPECT_TRUE(copyHas("three"));
    EXPECT_EQ(files.requestCount(), 2);
}

TEST_F(DownloadedFiles, TheLibraryFetchesAgainWhenTheFileAtItsTargetHasTheWrongSize)
{
    const QByteArray first = sample::makeDocument(sample::DocumentKind::Docx, "First");
    const QByteArray second = sample::makeDocument(sample::DocumentKind::Docx, "Second version");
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
    EXPECT_EQ(page.ask("downloadTemplate", args)["result"], "-1");
    waitToOpen(2);
    // Without a task to go by, the earlier copy is compared; then the task checks it once more.
    EXPECT_NE(open(WidgetType::Store).ask("downloadTemplate", args)["result"], "-1");
    waitToOpen(3);

    EXPECT_THAT(filesBelow(folder), ElementsAre("plan/Plan.docx"));
    EXPECT_THAT(opened(), testing::Each("plan/Plan.docx"));
    EXPECT_THAT(events("bexilshop_public_md5check"), IsEmpty());
    EXPECT_EQ(files.requestCount(), 1);
}

TEST_F(DownloadedFiles, TwoRequestsInOneTurnForATemplateOnDiskOpenItOnce)
{
    writeOwnFile(folder + "plan/Plan.docx", document);
    RemotePage &page = open(WidgetType::Store);
    page.listen("onAnswer");
    const QString args =
        QJsonDocument(QJsonObject::fromVariantMap(request(document, {{"callback", "onAnswer"}})))
            .toJson(QJsonDocument::Compact);
    page.eval(QString("(halix.call('downloadTemplate', %1), halix.call('downloadTemplate', %1), 0)")
                  .arg(args));

    page.waitToHear("onAnswer", 1);
    EXPECT_EQ(page.heard("onAnswer")[0], page.heard("onAnswer")[1]);
    EXPECT_TRUE(waitFor([&] { return page.call("getDownloadList")[0]["status"] == 5; }));
    EXPECT_EQ(page.call("getDownloadList").toArray().size(), 1);
    EXPECT_THAT(opened(), ElementsAre("plan/Plan.docx"));
    EXPECT_EQ(files.requestCount(), 0);
}

TEST_F(DownloadedFiles, AFontWithATemplatesIdLeavesThatTemplateAlone)
{
    files.add("plan.docx", document);
    QVariantMap font{{"id", 42},
                     {"name", "Almanac"},
                     {"url", files.add("font.zip", buildZip({{"a.ttf", "glyphs"}}))}};
    const QVariantMap held =
        request(document, {{"wdid", "42"}, {"url", files.url("/held/plan.docx")}});

    RemotePage &store = open(WidgetType::Store);
    EXPECT_NE(store.ask("downloadTemplate", held)["result"], "-1");
    EXPECT_TRUE(waitFor([&] { return store.call("getDownloadList")[0]["percent"] == 50; }));
    EXPECT_NE(store.call("downloadOnlineFont", font), "-1");
    ASSERT_EQ(store.call("getDownloadList").toArray().size(), 2);

    RemotePage &library = open(WidgetType::Library);
    library.listen("downloadComplete");
    QVariantMap draft = held;
    draft.insert("name", "Draft");
    EXPECT_NE(library.call("downloadTemplate", draft), "-1");
    EXPECT_TRUE(waitFor([&] { return files.requestCount() == 3; }));
    font.insert("name", "Almanac Sans");
    library.call("downloadOnlineFont", font);

    files.release();
    EXPECT_EQ(waitToOpen(1), "plan/Plan.docx");
    EXPECT_EQ(waitToOpen(1, "notifyOpenFiles"), "plan/Draft.docx");
}
