#include "mrvlite/app/kcoreapplication.h"
#include "mrvlite/ui/klitecontentdlg.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/cloud.h"
#include "support/profile.h"
#include "support/window.h"

#include <QApplication>
#include <QTimer>

using namespace test;
using testing::Contains;
using testing::ElementsAre;

namespace {

struct CloudFiles : testing::Test
{
    void SetUp() override
    {
        signIn();
        page.serve<KHalixBexilAPI>(false);
    }

    ApiPage page;
};

QJsonValue shareLinkRefusal(const QString &reason)
{
    return QJsonObject{{"success", false}, {"info", QJsonObject{{"errorInfo", reason}}}};
}

} // namespace

TEST_F(CloudFiles, AUserWithoutTheFolderHasNoTemplates)
{
    EXPECT_EQ(page.ask("getDownloadListFromCloud"), json(R"({"callstatus": "ok", "result": []})"));
}

TEST_F(CloudFiles, APageMayCloseWhileAnswersArePending)
{
    addCloudFile(kCloudTemplates + "a.docx");
    page.call("getDownloadListFromCloud", {{"callback", "late"}});
    page.call("openCloudFileShareLink", {{"fileId", "none"}, {"callback", "late"}});
    page.close();

    ApiPage other;
    other.serve<KHalixBexilAPI>(false);
    EXPECT_EQ(other.ask("getDownloadListFromCloud")["result"][0]["name"], "a.docx");
    EXPECT_TRUE(page.heard("late").isEmpty());
}

TEST_F(CloudFiles, AFileIdCannotLeaveTheStorage)
{
    const QString inside = addCloudFile("a/in.docx");
    const QString outside = writeFile(profilePath("cloud2/out.docx"), "");
    QFile::link(outside, profilePath("cloud/link.docx"));

    for (const QString &id :
         QStringList{"../cloud2/out.docx", outside, "link.docx", "a", "a/in.docx"})
        EXPECT_EQ(page.call("openCloudFile", {{"fileId", id}, {"fileName", "n"}}), kNoAnswer);
    EXPECT_EQ(actions("notifyOpenFiles"), (QJsonArray{QJsonObject{{"files", QJsonArray{inside}}}}));

    EXPECT_EQ(page.call("openCloudFile")["message"], "no fileId");
    EXPECT_EQ(page.call("openCloudFile", {{"fileId", "a"}}),
              json(R"({"callstatus": "error", "message": "no fileName"})"));
}

TEST_F(CloudFiles, AShareLinkIsForAListedFileOrOneThatTheUserAllows)
{
    addCloudFile(kCloudTemplates + "a.docx");
    addCloudFile("private/tax-2024.pdf");
    const QString listed = page.ask("getDownloadListFromCloud")["result"][0]["id"].toString();
    const QJsonValue shared =
        page.ask("openCloudFileShareLink", {{"fileId", listed}, {"groupId", "g"}});
    EXPECT_EQ(shared["result"]["success"], true);
    EXPECT_EQ(shared["result"]["info"]["groupId"], "g");

    const QVariantMap unlisted{{"fileId", "private/tax-2024.pdf"}};
    EXPECT_EQ(page.call("openCloudFileShareLink", unlisted), shareLinkRefusal("user cancel"));
    KCoreApplication::instance()->setDismissesDialogs(false);
    QTimer user;
    user.callOnTimeout([] {
        if (auto *dialog = qobject_cast<KLiteContentDlg *>(QApplication::activeModalWidget()))
            clickButton(dialog, "Share");
    });
    user.start(1);
    EXPECT_EQ(page.ask("openCloudFileShareLink", unlisted)["result"]["success"], true);
    const QJsonValue unknown = page.ask("openCloudFileShareLink", {{"fileId", "b.docx"}});
    EXPECT_EQ(unknown["callstatus"], "ok");
    EXPECT_EQ(unknown["result"]["success"], false);

    EXPECT_EQ(page.call("openCloudFileShareLink"), shareLinkRefusal("fileId is Empty"));
}

TEST_F(CloudFiles, AMissingStoreCoreFileIsReportedOnceForEachPage)
{
    setPlugins(R"({"kbexilcorelite": {"path": "elsewhere"}})");
    addCloudFile(kCloudTemplates + "a");
    page.ask("getDownloadListFromCloud");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(page.call("openCloudFileShareLink", {{"fileId", kCloudTemplates + "a"}}),
                  shareLinkRefusal("call openCloudFileShareLink failed"));
    }
    const QString reason = "path not exist " + profilePath("elsewhere/kbexilcorelite.so");
    EXPECT_THAT(logLines("KxCloudFileProxyExLib"), ElementsAre("load dll failed , " + reason));
    EXPECT_EQ(events("bexilcore_load").last()["error_desc"], reason);
    EXPECT_EQ(events("resapply").last()["result"], "error_code , error_desc " + reason);

    // A store core that was never installed is no failure.
    hideAddOn("kbexilcorelite");
    ApiPage other;
    other.serve<KHalixBexilAPI>(false);
    EXPECT_EQ(other.call("openCloudFileShareLink", {{"fileId", "a"}})["success"], false);
    EXPECT_EQ(logLines("KxCloudFileProxyExLib").size(), 1);
}

TEST_F(CloudFiles, ACloudDocumentWithAnIdHasOneTab)
{
    const KHalixCentralArea *area = mainWindow()->centralArea();
    const auto open = [&](const QString &fileId, const QString &suffix = {}) {
        page.call("openByCloudDocsPage",
                  {{"url", "https://d"}, {"fileId", fileId}, {"suffix", suffix}});
        return area->currentPage();
    };
    const QString heard = "The suite would open this page with:\n%1https://d";

    const KHalixPage *first = open("a", "xlsx");
    EXPECT_THAT(visibleTexts(open("A", "PPTX")), Contains(heard.arg("file_type:5\n")));
    EXPECT_THAT(visibleTexts(open("b", "zip")), Contains(heard.arg("")));
    EXPECT_EQ(open("a", "pdf"), first);
    EXPECT_THAT(visibleTexts(first), Contains(heard.arg("file_type:4\n")));

    const int count = area->pageCount();
    for (const char *noId : {"-1", "-1", "", ""})
        open(noId);
    page.call("openByCloudDocsPage", {{"fileId", "no url"}});
    EXPECT_EQ(area->pageCount(), count + 4);
}
