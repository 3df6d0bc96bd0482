#include "orx/settings.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"

using namespace test;

namespace {

class StoreFonts : public testing::Test
{
protected:
    StoreFonts() { m_page.serve<KHalixBexilAPI>(false); }

    QJsonValue download(const QString &url, const QString &md5 = {}, const QString &name = "Foo")
    {
        return m_page.call("downloadOnlineFont",
                           {{"id", 123}, {"name", name}, {"url", url}, {"md5", md5}});
    }

    /// The status in which the only task ends.
    int finalStatus()
    {
        const auto status = [this] { return m_page.call("getDownloadList")[0]["status"].toInt(); };
        EXPECT_TRUE(waitFor([&] { return status() != 0; }));
        EXPECT_EQ(m_page.call("getDownloadList").toArray().size(), 1);
        return status();
    }

    QJsonValue isInstalled(const QString &name)
    {
        return m_page.call("isFontInstall", {{"name", name}});
    }

    FileServer m_server;
    ApiPage m_page;
    const QString m_good = m_server.add("good", buildZip({{"a.otf", "glyphs"}}));
};

QString newFonts()
{
    return orx::KCommonSettings().value("Online Fonts/NewFonts").toString();
}

} // namespace

TEST_F(StoreFonts, LeaveNothingBehindUntilAnAttemptSucceeds)
{
    const std::tuple<QString, QString, int> failures[] = {
        {m_server.url("/busy/good"), {}, 6},
        {m_server.add("text", "not an archive"), {}, 7},
        {m_good, md5Of("other glyphs"), 8},
    };
    for (const auto &[url, md5, status] : failures) {
        EXPECT_NE(download(url, md5), "-1");
        EXPECT_EQ(finalStatus(), status);
        EXPECT_EQ(filesBelow(profilePath("home/bexilFonts")), QStringList());
        EXPECT_EQ(isInstalled("Foo"), "0");
    }
    EXPECT_EQ(newFonts(), "");

    EXPECT_NE(download(m_good, md5Of("glyphs")), "-1");
    EXPECT_EQ(finalStatus(), 5);
    EXPECT_EQ(filesBelow(profilePath("home/bexilFonts")).join(' '),
              "Foo.ttf cache/jsonCache/fontsdata");
    EXPECT_EQ(newFonts(), ";Foo");
    const QJsonValue record = m_page.call("getDownloadListFromDisk")[0];
    EXPECT_EQ(record["type"], "font");
    EXPECT_EQ(record["id"], "123");
    EXPECT_EQ(record["name"], profilePath("home/bexilFonts/Foo.ttf"));

    EXPECT_EQ(download(m_good), "-1");
}

TEST_F(StoreFonts, NeedAnAddressAndAPlainName)
{
    EXPECT_EQ(m_page.call("downloadOnlineFont"), kNoAnswer);
    EXPECT_EQ(
        m_page.call("downloadOnlineFont", {{"name", "Foo"}, {"subUrls", QStringList(m_good)}}),
        "-1");
    for (const char *name : {"", "../Foo", "a\\b"})
        EXPECT_EQ(download(m_good, {}, name), "-1") << name;
    EXPECT_EQ(m_page.call("getDownloadList"), QJsonArray());
    EXPECT_EQ(m_page.call("isFontDownloading"), "0");
}

TEST_F(StoreFonts, AreLookedUpWithoutTheirSuffix)
{
    writeFile(profilePath("home/bexilFonts/My.Font.ttf"), "glyphs");
    writeFile(profilePath("home/Outside.ttf"), "glyphs");
    for (const char *name : {"My.Font.otf", "DejaVu Serif", "DejaVu Serif.ttf"})
        EXPECT_EQ(isInstalled(name), "1") << name;
    for (const char *name : {"My.Font", "dejavu serif", "../Outside.ttf", ""})
        EXPECT_EQ(isInstalled(name), "0") << name;
}

TEST(StoreFontsInTheShell, DownloadAndInstall)
{
    const QByteArray font = tolmar::readFile(HALIX_SAMPLE_FONTS_DIR "/DejaVuSerif.ttf");
    FileServer server;
    const QString url = server.add("font.zip", buildZip({{"font.ttf", font}}));
    TestStore store;
    store.start();
    ShellProcess shell({"--store", store.url()});
    RemotePage &page = store.page();

    const QVariantMap args{{"id", 7}, {"name", "楷体 Store"}, {"url", url}, {"md5", md5Of(font)}};
    EXPECT_EQ(page.call("isFontInstall", args), "0");
    EXPECT_NE(page.call("downloadOnlineFont", args), "-1");
    EXPECT_TRUE(waitFor([&] { return page.call("getDownloadList")[0]["status"] == 5; }));
    EXPECT_EQ(page.call("isFontInstall", args), "1");
    EXPECT_TRUE(tolmar::readFile(profilePath("home/bexilFonts/楷体 Store.ttf")) == font);
    EXPECT_EQ(shell.terminate(), 0) << shell.standardError();
}
