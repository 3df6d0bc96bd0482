#include "common/companions.h"
#include "common/moduleidentity.h"
#include "common/onlinefontfolder.h"
#include "common/writtenfiles.h"
#include "support/apipage.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"
#include "webbridge/kbexilcommonjsapi.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>

using namespace test;

namespace {

/// Writes down the hooks that are called, and takes commercials for pictures.
class HookedApi : public KBexilCommonJsApi
{
public:
    using KBexilCommonJsApi::KBexilCommonJsApi;

    QString takeHooks() { return std::exchange(m_hooks, {}).join(' '); }

protected:
    IBexilResourceApplier *getResourceApplier(const QString &type) override
    {
        return KBexilCommonJsApi::getResourceApplier(type == "commercial" ? "picture" : type);
    }
    void beforeResourceRequest(const QVariantMap &) override { m_hooks << "before"; }
    void onResourceInserted(const ResourceApplyInfo &) override { m_hooks << "inserted"; }
    void onResourceApplied(const ResourceApplyInfo &) override { m_hooks << "applied"; }
    void afterResourceHandled(const ResourceApplyInfo &) override { m_hooks << "after"; }
    void publishMsg(bexil::FunctionError, const QString &) override { m_hooks << "message"; }

private:
    QStringList m_hooks;
};

/// Hears every task that the batch download completes.
class BatchListener : public QObject
{
    Q_OBJECT

public:
    BatchListener() { getBexilBatchDownload()->subscribeSuccess(this, SLOT(onSuccess(QString))); }

    QStringList succeeded;

public slots:
    void onSuccess(const QString &taskId) { succeeded += taskId; }
};

struct OnlineResource : testing::Test
{
    void SetUp() override
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&picture);
        ASSERT_TRUE(image.save(&buffer, "BMP"));
        server.add("a.bmp", picture);
    }

    QVariantMap request(const QString &path, const QString &id = "7",
                        const QString &type = "picture") const
    {
        return {{"resType", type}, {"resInfo", QVariantMap{{"id", id}, {"url", server.url(path)}}}};
    }

    QByteArray picture;
    FileServer server;
};

} // namespace

TEST_F(OnlineResource, ARealPageFollowsAPictureFromRequestToSuccess)
{
    TestStore store;
    store.start();
    openPage(KHalixPage::WidgetType::Store);
    RemotePage &page = store.page();
    for (const char *name : {"onDownloadProgress", "onDownloadSuccess", "onPublishApplyResult"})
        page.listen(name);

    page.call("insertOnlineResource", request("/held/a.bmp"));
    EXPECT_LE(page.waitToHear("onDownloadProgress")["result"]["percent"].toInt(100), 50);
    server.release();
    EXPECT_EQ(page.waitToHear("onDownloadSuccess"),
              json(R"({"result": {"resType": "picture", "id": "7"}})"));
    EXPECT_EQ(page.waitToHear("onPublishApplyResult")["result"]["status"], true);
    EXPECT_EQ(actions("notifyOpenFiles").last()["files"][0],
              profilePath("data/onlinepictures/7.bmp"));
}

TEST_F(OnlineResource, IsDownloadedOnceAndThenAppliedAtOnce)
{
    ApiPage page;
    auto *api = page.serve<HookedApi>();
    ApiPage bystander;
    bystander.serve<KBexilCommonJsApi>();

    EXPECT_EQ(page.call("insertOnlineResource", request("/files/a.bmp")), kNoAnswer);
    EXPECT_EQ(page.call("insertOnlineResource", request("/files/a.bmp")), kNoAnswer);
    page.waitToHear("onPublishApplyResult");
    EXPECT_EQ(api->takeHooks(), "before before applied after");

    EXPECT_EQ(page.ask("insertOnlineResource", request("/files/a.bmp")),
              json(R"({"callstatus": "ok", "errormsg": "success", "result":
                       {"resType": "picture", "id": "7", "status": true, "errorCode": 0}})"));
    EXPECT_EQ(api->takeHooks(), "before inserted applied after");
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(page.heard("onDownloadSuccess").size(), 1);
    EXPECT_TRUE(bystander.heard("onDownloadSuccess").isEmpty());
}

TEST_F(OnlineResource, FailuresReachThePage)
{
    ApiPage page;
    auto *api = page.serve<HookedApi>();
    page.call("insertOnlineResource", request("/busy/a.bmp"));
    const QJsonValue error = page.waitToHear("onDownloadError")["result"];
    EXPECT_EQ(error["errorCode"], kbexilresnetwork::HttpFailure);
    EXPECT_TRUE(error["description"].toString().endsWith(" url: " + server.url("/busy/a.bmp")));
    EXPECT_TRUE(logLines(GetSelfModuleName())
                    .value(0)
                    .startsWith("resId picture7, errorInfo errorCode: 4"));
    EXPECT_EQ(api->takeHooks(), "before message");

    page.call("insertOnlineResource", request("/busy/a.bmp", "7", "commercial"));
    page.waitToHear("onDownloadError", 1);
    EXPECT_EQ(api->takeHooks(), "before");

    // The download succeeds, and applying it does not: no picture, or one that a document tab
    // would refuse to open.
    server.add("text.bmp", "no picture");
    server.add("sunrise.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    const QString refused[] = {"/files/text.bmp", "/files/sunrise.svg"};
    for (int index = 0; index < 2; ++index) {
        const QString &path = refused[index];
        page.call("insertOnlineResource", request(path, QString::number(8 + index)));
        EXPECT_EQ(page.waitToHear("onPublishApplyResult", index)["result"]["status"], false)
            << path;
        EXPECT_EQ(api->takeHooks(), "before after") << path;
    }
    EXPECT_EQ(page.heard("onDownloadSuccess").size(), 2);
    EXPECT_EQ(actions("notifyOpenFiles"), QJsonArray());
}

TEST_F(OnlineResource, NothingFollowsACancelOrAClosedPage)
{
    BatchListener batch;
    ApiPage page;
    auto *api = page.serve<KBexilCommonJsApi>();
    page.call("insertOnlineResource", request("/held/a.bmp", "1"));
    page.call("insertOnlineResource", request("/held/a.bmp", "2"));
    api->cancelDownload("picture1");
    api->onResDownloadSuccess("picture1");
    EXPECT_TRUE(page.heard("onDownloadSuccess").isEmpty());

    // The cancelled task is over, so the same resource starts anew.
    page.call("insertOnlineResource", request("/files/a.bmp", "1"));
    page.waitToHear("onDownloadSuccess");
    const int opened = actions("notifyOpenFiles").size();

    page.close();
    server.release();
    EXPECT_TRUE(waitFor([&batch] { return batch.succeeded.contains("picture2"); }));
    EXPECT_EQ(batch.succeeded.count("picture1"), 1);
    EXPECT_EQ(page.heard("onDownloadSuccess").size(), 1);
    EXPECT_EQ(actions("notifyOpenFiles").size(), opened);
}

TEST_F(OnlineResource, RefusalsSayWhy)
{
    hideAddOn("kbexilbase");
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    const std::pair<QVariantMap, const char *> cases[] = {
        {{}, "input json empty"},
        {request("/a", "7", ""), "input json invalid. no restype."},
        {request("/a", ""), "input json invalid. no id."},
        {request("/a", "7", "font"), "input json invalid: param is wrong."},
        {request("/a", "../7"), "picture id or md5 is not legal"},
        // Twice, because nothing may stay pending.
        {request("/a"), "getBexilBatchDownload failed"},
        {request("/a"), "getBexilBatchDownload failed"},
    };
    for (const auto &[args, message] : cases)
        EXPECT_EQ(page.call("insertOnlineResource", args)["errormsg"], message);
}

TEST(LocalChecks, FindFontsAndFiles)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    writeFile(onlineFontFilePath("Store"), "font");
    writeFile(onlineFontFilePath("../Outside"), "font");
    const QString installed = QFontDatabase().families().value(0);
    const QStringList names{installed, "Store", "store", "../Outside"};
    EXPECT_EQ(
        page.call("checkFontsExist", {{"fontNames", names}}),
        QJsonObject({{installed, true}, {"Store", true}, {"store", false}, {"../Outside", false}}));
    EXPECT_EQ(page.call("checkFontsExist")["errormsg"], "input json invalid. no fontNames.");

    const auto exists = [&page](const QString &path, const QString &md5) {
        return page.call("fileExistWithMD5", {{"filePath", path}, {"md5", md5}})["exist"];
    };
    const QString written = writeFile(profilePath("templates/a/written.docx"), "abc");
    writtenfiles::record(written, md5Of("abc"));
    EXPECT_EQ(exists(written, md5Of("abc").toUpper()), true);
    EXPECT_EQ(exists(written, md5Of("abd")), false);
    EXPECT_EQ(exists(written, ""), kNoAnswer);
    EXPECT_EQ(exists(profilePath("templates/a/missing.docx"), md5Of("")), false);
    const QByteArray large(5242881, 0);
    EXPECT_EQ(exists(writeFile(profilePath("templates/a/large.docx"), large), md5Of(large)), false);
}

#include "resources_test.moc"
