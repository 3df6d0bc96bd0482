#include "orx/settings.h"
#include "sample/documents.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"
#include "tolmar/files.h"

using namespace test;
using testing::ElementsAre;

TEST(ShellDownload, SurvivesAKillAndThenChecksEditsOpensAndReuses)
{
    const QByteArray document = sample::makeDocument(sample::DocumentKind::Pptx);
    const QString folder = profilePath("templates");
    FileServer files;
    files.add("talk.pptx", document);
    TestStore store;
    store.start();

    const QVariantMap request{{"wdid", "1"},
                              {"name", "Talk"},
                              {"url", files.url("/held/talk.pptx")},
                              {"md5", md5Of(document)},
                              {"size", document.size()},
                              {"addCustomProps", QVariantMap{{"MRVBexilFrontend", "store"}}}};
    const auto fetchHalf = [&](RemotePage &page) {
        EXPECT_NE(page.ask("downloadTemplate", request)["result"], "-1");
        EXPECT_TRUE(waitFor([&] { return page.call("getDownloadList")[0]["percent"] == 50; }));
    };

    ShellProcess terminated({"--store", store.url()});
    fetchHalf(store.page(0));
    EXPECT_EQ(terminated.terminate(), 0) << terminated.standardError();
    EXPECT_THAT(filesBelow(folder), testing::IsEmpty());

    ShellProcess killed({"--store", store.url()});
    fetchHalf(store.page(1));
    killed.kill();

    files.release();
    ShellProcess shell({"--store", store.url()});
    RemotePage &page = store.page(2);
    page.ask("downloadTemplate", request);
    ASSERT_TRUE(waitFor([] { return !actions("notifyNewFiles").isEmpty(); }));
    EXPECT_EQ(actions("notifyNewFiles").at(0)["files"][0], folder + "/talk/kbexilpage/Talk.pptx");
    EXPECT_THAT(filesBelow(folder),
                ElementsAre("talk/Talk.pptx", "talk/kbexilpage/.Talk.pptx.origin",
                            "talk/kbexilpage/Talk.pptx"));
    EXPECT_EQ(tolmar::readFile(folder + "/talk/Talk.pptx"), document);

    const int requestCount = files.requestCount();
    EXPECT_EQ(page.ask("downloadTemplate", request)["result"], "-1");
    EXPECT_EQ(actions("notifyNewFiles").size(), 2);
    EXPECT_EQ(files.requestCount(), requestCount);
    EXPECT_EQ(shell.terminate(), 0) << shell.standardError();
}

TEST(ShellDownload, UnloadsWhileAnEditThatTimedOutIsStillRunning)
{
    EXPECT_TRUE(orx::KPluginsSettings().store("kbexilcommon/kcustomprops/debug", true));
    EXPECT_TRUE(orx::KPluginsSettings().store("kbexilcommon/kcustomprops/debugIOSleepMs", 600000));
    FileServer files;
    const QString url = files.add("a.docx", sample::makeDocument(sample::DocumentKind::Docx));
    TestStore store;
    store.start();

    ShellProcess shell({"--store", store.url()});
    store.page().ask("downloadTemplate",
                     {{"wdid", "1"},
                      {"name", "A"},
                      {"url", url},
                      {"addCustomProps", QVariantMap{{"MRVBexilFrontend", "store"}}}});
    ASSERT_TRUE(waitFor([] { return !events("bexil_common_customprops_modify").isEmpty(); }));
    EXPECT_EQ(events("bexil_common_customprops_modify").at(0)["desc"], "time out.");
    EXPECT_EQ(actions("notifyNewFiles").at(0)["files"][0], profilePath("templates/a/A.docx"));

    EXPECT_EQ(shell.terminate(), 0) << shell.standardError();
    EXPECT_EQ(actions("unloadAddOn").at(0)["unregistered"], true);
    EXPECT_THAT(filesBelow(profilePath("templates")), ElementsAre("a/A.docx"));
}

TEST(ShellDownload, APackageThatCannotBeEditedArrivesUnchanged)
{
    sample::PackageParts parts = sample::documentParts(sample::DocumentKind::Docx);
    parts["[Content_Types].xml"].replace("<Types", "<!DOCTYPE Types><Types");
    const QByteArray document = sample::packParts(parts);
    FileServer files;
    TestStore store;
    store.start();

    ShellProcess shell({"--store", store.url()});
    RemotePage &page = store.page();
    page.ask("downloadTemplate", {{"wdid", "1"},
                                  {"name", "A"},
                                  {"url", files.add("a.docx", document)},
                                  {"md5", md5Of(document)},
                                  {"size", document.size()},
                                  {"addCustomProps", QVariantMap{{"MRVBexilFrontend", "store"}}}});
    ASSERT_TRUE(waitFor([] { return !events("bexil_common_customprops_modify").isEmpty(); }));
    EXPECT_EQ(events("bexil_common_customprops_modify").at(0)["code"], "3");

    const QString path = profilePath("templates/a/A.docx");
    EXPECT_EQ(page.call("getDownloadList")[0]["status"], 5);
    EXPECT_EQ(page.call("getDownloadList")[0]["name"], path);
    EXPECT_EQ(actions("notifyNewFiles").at(0)["files"][0], path);
    EXPECT_THAT(filesBelow(profilePath("templates")), ElementsAre("a/A.docx"));
    EXPECT_EQ(tolmar::readFile(path), document);
    EXPECT_EQ(shell.terminate(), 0) << shell.standardError();
}
