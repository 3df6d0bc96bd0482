/*
 * Starts a real shell on a prepared profile, gives its page work that is still under way when the
 * test goes on, and checks that the shell nevertheless exits with code 0. The store's held
 * handlers set flags from their own threads, which is how the fixture knows that those requests
 * have arrived. One test ends the shell with everything pending; the other first closes the page
 * and lets the held download finish without it. Both run once for the store and once for the
 * library.
 */
#include "orx/settings.h"
#include "sample/documents.h"
#include "support/cloud.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"

#include <httplib.h>

using namespace test;

namespace {

/// A real shell in which a page of the parameter's kind has started every kind of late work.
class PendingWork : public testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        prepareProfile();
        store.server().http().Post("/events",
                                   [this](const httplib::Request &, httplib::Response &) {
                                       m_hasEventSession = true;
                                       holdOn();
                                   });
        // A page's own requests reach only its store.
        store.server().http().Get("/held", [this](const httplib::Request &, httplib::Response &) {
            m_hasPageRequest = true;
            holdOn();
        });
        store.start();
        shell.emplace(QStringList{"--store", store.url(), "--open", GetParam()},
                      ShellProcess::Dialogs::StayOpen);

        startEdit();
        startTransfers();
        startMd5Check();
        // These two end at once, so the page keeps asking for them.
        store.page().eval(R"(void setInterval(() => {
            halix.call('getDownloadListFromCloud', { callback: 'late' });
            halix.call('bexil.util.getPluginFeatureList', { pluginName: 'broken', callback: 'late' });
        }, 5))");
        store.page().call("openResumePage");
        store.page().eval("void halix.call('openSaveFileDialog', { fileName: 'a', filters: "
                          "'*.docx', filtersDesc: 'Documents' })");
        ASSERT_TRUE(waitFor([] { return !actions("showSaveDialog").isEmpty(); }));
    }

    // Each() also holds for an empty folder, so the check only says that no file with another
    // ending, such as a partial download, was left behind.
    void expectCleanExit()
    {
        EXPECT_EQ(shell->terminate(), 0) << shell->standardError();
        EXPECT_EQ(actions("unloadAddOn").at(0)["unregistered"], true);
        EXPECT_THAT(filesBelow(profilePath("templates")),
                    testing::Each(testing::Truly(
                        [](const QString &name) { return name.endsWith(".docx"); })));
    }

    FileServer files;
    TestStore store;
    // Declared after both servers, so it is destroyed before them; optional, because its arguments
    // need the address of the started store.
    std::optional<ShellProcess> shell;

private:
    static void prepareProfile()
    {
        signIn();
        addCloudFile(kCloudTemplates + "a.docx");
        setStoreCoreConfig(R"({"64963": {"enable": true}})");
        setPlugins(R"({"broken": {}, "khalixresume": {"path": "resume"}})");
        QDir().mkpath(profilePath("resume"));
        for (int index = 0; index < 2000; ++index)
            QFile(profilePath("resume/" + QString::number(index))).open(QIODevice::WriteOnly);
        orx::KPluginsSettings settings;
        EXPECT_TRUE(settings.store("kbexilcommon/kcustomprops/debug", true));
        EXPECT_TRUE(settings.store("kbexilcommon/kcustomprops/debugIOSleepMs", 600000));
    }

    void download(const QString &id, const QString &url, QVariantMap args = {})
    {
        // Inserting a map replaces keys that are already there, so these four win over the same
        // keys in args.
        args.insert({{"wdid", id}, {"name", id}, {"url", url}, {"callback", "late"}});
        store.page().call("downloadTemplate", args);
    }

    void startEdit()
    {
        download("edit", files.add("edit.docx", sample::makeDocument(sample::DocumentKind::Docx)),
                 {{"addCustomProps", QVariantMap{{"MRVBexilFrontend", "store"}}}});
        // While this is the only download, entry 0 of the list can only be this one.
        ASSERT_TRUE(waitFor(
            [this] { return store.page().call("getDownloadList")[0]["status"].toInt() >= 2; }));
    }

    void startTransfers()
    {
        files.add("held.docx", QByteArray(100000, 'x'));
        const QString url = files.url("/held/held.docx");
        download("held", url);
        store.page().call("httpGet",
                          QVariantMap{{"url", store.url("/held")}, {"callback", "late"}});
        // The answer describes the session; with a callback added it is what sseRead takes.
        QVariantMap session = store.page()
                                  .call("ssePost", QVariantMap{{"url", store.url("/events")}})
                                  .toVariant()
                                  .toMap();
        session.insert("callback", "late");
        store.page().call("sseRead", session);
        // The two file requests are edit.docx and held.docx; big.docx is not asked for until
        // later.
        ASSERT_TRUE(waitFor(
            [this] { return m_hasEventSession && m_hasPageRequest && files.requestCount() == 2; }));
    }

    void startMd5Check()
    {
        // 256 MiB, or 268435456 bytes, lie where the download "big" would go. The stated size is
        // the true one and the MD5 is of other content, so only reading the whole file can show
        // the mismatch.
        constexpr qint64 kSize = 256 << 20;
        ASSERT_TRUE(QFile::resize(writeFile(profilePath("templates/big/big.docx"), {}), kSize));
        download("big", files.url("/files/big.docx"), {{"md5", md5Of("other")}, {"size", kSize}});
    }

    void holdOn()
    {
        // Keeps the request open until the server stops; without this check the stop would wait
        // for the handler's thread.
        while (!store.server().isStopping())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::atomic<bool> m_hasEventSession = false;
    std::atomic<bool> m_hasPageRequest = false;
};

} // namespace

TEST_P(PendingWork, DoesNotKeepTheShellFromQuitting)
{
    expectCleanExit();
}

TEST_P(PendingWork, EndsWithoutItsClosedPage)
{
    // Detached, because the page that would answer is closed by this script.
    store.page().runDetached("halix.call('closeBexilPage'); halix.call('closeWindow')");
    ASSERT_TRUE(waitFor([] { return !actions("closePage").isEmpty(); }));

    files.release();
    EXPECT_TRUE(waitFor([] { return QFile::exists(profilePath("templates/held/held.docx")); }));
    EXPECT_TRUE(waitFor([] { return !events("bexil_common_customprops_modify").isEmpty(); }));
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(, PendingWork, testing::Values("store", "library"),
                         [](const auto &info) { return info.param; });
