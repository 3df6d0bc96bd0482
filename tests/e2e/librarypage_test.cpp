#include "common/pageutils.h"
#include "khalixium/khalixbrowserwidget.h"
#include "khalixium/khalixpluginwidgetfactory.h"
#include "mrvlite/app/kappcontext.h"
#include "sample/documents.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"
#include "support/window.h"
#include "tolmar/files.h"

#include <QDialog>

#include <httplib.h>

using namespace test;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using WidgetType = KHalixPage::WidgetType;

namespace {

struct LibraryPage : testing::Test
{
    void SetUp() override { store.start(); }

    TestStore store;
};

QList<int> pageStates()
{
    QList<int> states;
    const QJsonArray reports = actions("pageState");
    for (const QJsonValue &report : reports)
        states.append(report["state"].toInt());
    return states;
}

bool showsBrowser(const KHalixPage *page)
{
    return page->findChild<KHalixBrowserWidgetBase *>()->isVisible();
}

} // namespace

TEST(LibraryPageItem, FindsThePagesMethodsByTheirExactName)
{
    KHalixPluginWidgetFactoryItemBase *item = KHalixPluginWidgetFactory::item(WidgetType::Library);
    ASSERT_NE(item, nullptr);
    const std::pair<const char *, bool> cases[] = {
        {"onWebLoadFinished", true},  {"appObjectClick", true}, {"deleteLater", true},
        {"onwebloadfinished", false}, {"close()", false},       {"", false},
    };
    for (const auto &[name, exists] : cases)
        EXPECT_EQ(item->hasMethod(name), exists) << name;
}

TEST_F(LibraryPage, OnePageDownloadsBothHearItAndTheEditedCopyOpens)
{
    FileServer files;
    const QString url = files.add("t.docx", sample::makeDocument(sample::DocumentKind::Docx));
    for (const int index : {0, 1}) {
        openPage(WidgetType::Library);
        store.page(index).listen("downloadComplete");
    }
    const QVariantMap props{{"MRVBexilFrontend", "mark"}};
    store.page(0).call(
        "downloadTemplate",
        QVariantMap{{"wdid", "w"}, {"name", "Plan"}, {"url", url}, {"addCustomProps", props}});

    for (const int index : {0, 1}) {
        EXPECT_EQ(store.page(index).waitToHear("downloadComplete")["result"]["savePath"],
                  profilePath("templates/t/Plan.docx"));
    }
    ASSERT_TRUE(waitFor([] { return !actions("notifyOpenFiles").isEmpty(); }));
    for (const int index : {0, 1}) {
        store.page(index).call("getDownloadList");
        EXPECT_EQ(store.page(index).heard("downloadComplete").size(), 1);
    }
    const QString copy = profilePath("templates/t/khalixthirdapp/Plan.docx");
    EXPECT_EQ(actions("notifyOpenFiles").at(0)["files"][0], copy);
    EXPECT_TRUE(tolmar::readFile(copy).contains("docProps/custom.xml"));
    EXPECT_THAT(tabTitles(), ElementsAre("Document Library", "Plan.docx", "Document Library"));
}

TEST_F(LibraryPage, APreviewOpensInTheNextTabGetsItsInformationAndReportsItsStay)
{
    openPage(WidgetType::Library);
    openPage(WidgetType::App);
    const QString address = store.url("/bexil-library-app/2023/read?id=7");
    const QJsonValue info = json(R"({"mb": {"id": 7, "name": "Tides"}})");
    EXPECT_EQ(store.page(0).call(
                  "openPreviewPage",
                  QVariantMap{{"url", address}, {"info", info.toVariant()}, {"callback", "c"}}),
              json(R"({"callstatus": "ok", "result": "success"})"));

    RemotePage &preview = store.page(1);
    EXPECT_EQ(preview.eval("location.href"), address);
    preview.listen("onQlxPushUIEvent");
    preview.listen("supportInterface");
    preview.call("notifyWebPageInitialed");
    EXPECT_EQ(preview.waitToHear("onQlxPushUIEvent"),
              QJsonObject({{"action", "notifyInfo"}, {"param", info}}));
    EXPECT_EQ(preview.waitToHear("supportInterface")["support"],
              preview.call("querySupportInterface"));

    preview.eval("document.title = 'Tides'");
    EXPECT_TRUE(waitFor([] { return mainWindow()->tabBar()->tabToolTip(1) == "Tides"; }));
    EXPECT_THAT(tabTitles(), ElementsAre("Document Library", "Tides", "App"));

    preview.runDetached("halix.call('closeWindow')");
    ASSERT_TRUE(waitFor([] { return !events("bexil_bexilstore_stay").isEmpty(); }));
    const QJsonValue stay = events("bexil_bexilstore_stay").at(0);
    EXPECT_EQ(stay["material_id"], "7");
    EXPECT_EQ(stay["material_name"], "Tides");
    EXPECT_GT(stay["stay_time"].toString().toInt(), 0);
}

TEST_F(LibraryPage, TakesAParameterTextInPlaceOfAFile)
{
    KHalixPage *page = mainWindow()->centralArea()->addPage(WidgetType::Library);
    EXPECT_TRUE(page->openFiles({}));
    EXPECT_EQ(tabTitles(), QStringList());

    const QString address = store.url("/bexil-library-app/2023/read?id=7");
    EXPECT_TRUE(page->openFiles({"fullUrl=" + hexFromText(address)}));
    EXPECT_EQ(mainWindow()->centralArea()->currentPage(), page);
    EXPECT_EQ(store.page().eval("location.href"), address);
}

TEST_F(LibraryPage, AWebDialogIsALibraryPageWhoseDownloadOutlivesIt)
{
    FileServer files;
    files.add("t.docx", "half of this is held back");
    openPage(WidgetType::Library);
    store.page(0).listen("downloadComplete");
    store.page(0).call("openWebDialog",
                       QVariantMap{{"url", store.url("/bexil-library-app/2023/dialog")}});

    RemotePage &dialog = store.page(1);
    dialog.call("localstorageAdd", QVariantMap{{"key", "k"}, {"value", "v"}});
    EXPECT_THAT(filesBelow(profilePath("data")), Contains("KBexilCommon/localstorage.db"));
    dialog.call("downloadTemplate", QVariantMap{{"name", "a"}, {"url", files.url("/held/t.docx")}});
    dialog.runDetached("halix.call('closeWindow')");
    ASSERT_TRUE(waitFor([] { return !mainWindow()->findChild<QDialog *>(); }));

    files.release();
    EXPECT_EQ(store.page(0).waitToHear("downloadComplete")["result"]["savePath"],
              profilePath("templates/t/a.docx"));
}

TEST(LibraryPageAlone, HasTheAccountsCookies)
{
    TestStore store;
    store.server().http().Get(
        "/cookies", [](const httplib::Request &request, httplib::Response &response) {
            response.set_content(request.get_header_value("Cookie"), "text/plain");
        });
    store.start();
    const auto sent = [&] { return store.page().eval("(await fetch('/cookies')).text()"); };

    signIn("u1", "sid=1");
    openPage(WidgetType::Library);
    EXPECT_TRUE(waitFor([&] { return sent() == "sid=1"; }));
    signIn("u2", "sid=2");
    EXPECT_TRUE(waitFor([&] { return sent() == "sid=2"; }));
}

TEST_F(LibraryPage, AFailedLoadOffersARetryAtOnceAndALoadedOneWaitsForItsScript)
{
    store.setPageStatus(503);
    const KHalixPage *page = openPage(WidgetType::Library, "appName=reader");
    ASSERT_TRUE(waitFor([page] { return visibleTexts(page).contains("retry"); }));

    store.setPageStatus(200);
    clickButton(page, "retry");
    ASSERT_TRUE(waitFor([] { return pageStates().contains(2); }));
    EXPECT_FALSE(visibleTexts(page).contains("retry"));
    EXPECT_FALSE(showsBrowser(page));
    store.page().call("notifyWebPageInitialed");
    EXPECT_TRUE(showsBrowser(page));
    EXPECT_THAT(pageStates(), ElementsAre(0, 1, 3, 2, 4));
    EXPECT_EQ(actions("pageState").at(0)["appId"], "reader");
}

TEST_F(LibraryPage, APageWhoseScriptNeverReportsReadyOffersARetry)
{
    const KHalixPage *page = openPage(WidgetType::Library);
    store.page(0);
    ASSERT_TRUE(waitFor([page] { return visibleTexts(page).contains("retry"); }));
    EXPECT_THAT(pageStates(), Contains(2));
    EXPECT_THAT(pageStates(), Not(Contains(3)));

    clickButton(page, "retry");
    store.page(1).call("notifyWebPageInitialed");
    EXPECT_TRUE(showsBrowser(page));
}

TEST_F(LibraryPage, ALoadThatNeverEndsOffersARetry)
{
    store.setPageStatus(0);
    const KHalixPage *page = openPage(WidgetType::Library);
    EXPECT_TRUE(waitFor([page] { return visibleTexts(page).contains("Loading"); }));
    ASSERT_TRUE(
        waitFor([page] { return visibleTexts(page).contains("retry"); }, std::chrono::seconds(45)));
    EXPECT_EQ(store.pageCount(), 0);
    EXPECT_THAT(pageStates(), Not(Contains(3)));

    store.setPageStatus(200);
    clickButton(page, "retry");
    store.page(0).call("notifyWebPageInitialed");
    EXPECT_TRUE(showsBrowser(page));
}

TEST_F(LibraryPage, ARetryWaitsForTheNewDocumentsScriptThoughAnEarlierOneReportedReady)
{
    const KHalixPage *page = openPage(WidgetType::Library);
    store.page(0).call("notifyWebPageInitialed");
    ASSERT_TRUE(showsBrowser(page));
    store.setPageStatus(503);
    store.page(0).runDetached("location.reload()");
    ASSERT_TRUE(waitFor([page] { return visibleTexts(page).contains("retry"); }));

    store.setPageStatus(200);
    clickButton(page, "retry");
    store.page(1);
    EXPECT_FALSE(visibleTexts(page).contains("retry"));
    EXPECT_TRUE(waitFor([page] { return visibleTexts(page).contains("retry"); }));
}

TEST_F(LibraryPage, AnAddressThatIsNoPartnersClosesThePage)
{
    setApps(R"({"reader": {"widgetType": 70, "webappUrl": "https://evil.test/"}})");
    KAppContext context;
    context.appId = "reader";
    KHalixPage *page = mainWindow()->centralArea()->addPage(WidgetType::Library);
    page->setNotifyParams(context);
    mainWindow()->centralArea()->setCurrentPage(page);
    EXPECT_EQ(tabTitles(), QStringList());
    EXPECT_THAT(pageStates(), ElementsAre(0));
}

TEST_F(LibraryPage, TheShellOpensItWithACommandAndEndsInMidDownload)
{
    FileServer files;
    files.add("t.docx", "half of this is held back");
    const QString report = hexFromText(R"({"event": "stayed", "data": {"a": ""}})");
    ShellProcess shell({"--store", store.url(), "--open", "store", "--open", "library", "--command",
                        "action=find&q=tides&endReport=" + report});
    const bool isFirst = store.page(0).eval("location.pathname") == "/bexil-library-app/2023/";
    RemotePage &page = store.page(isFirst ? 0 : 1);
    store.page(isFirst ? 1 : 0).eval("document.cookie = 'shared=1; path=/'");
    EXPECT_TRUE(waitFor([&] { return page.eval("document.cookie") == "shared=1"; }));

    page.completeBridge();
    page.call("notifyWebPageInitialed");
    EXPECT_EQ(page.waitToHear("onPush"), json(R"({"action": "find", "params": {"q": "tides"}})"));
    page.call("downloadTemplate", QVariantMap{{"name", "a"}, {"url", files.url("/held/t.docx")}});
    EXPECT_EQ(shell.terminate(), 0) << shell.standardError();
    EXPECT_EQ(events("stayed").at(0)["a"], "");
    EXPECT_EQ(events("bexil_paglo_display").size(), 0);
}
