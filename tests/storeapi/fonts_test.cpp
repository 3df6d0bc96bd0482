#include "orx/settings.h"
#include "storeapi/fonts/fontinstallqueue.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
    const QByteArray m_font = readableFont();
    const QString m_good = m_server.add("good", buildZip({{"a.otf", m_font}}));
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

    EXPECT_NE(download(m_good, md5Of(m_font)), "-1");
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

TEST_F(StoreFonts, OfAPageClosedDuringTheirInstallAreNotReportedToIt)
{
    // Unpacked in full before it is refused.
    EXPECT_NE(download(m_server.add("zeros", buildZeroBomb(kMaxFontFileSize))), "-1");
    const auto isUnpacking = [] {
        return !QDir(profilePath("home/bexilFonts/cache")).entryList({"unpack-*"}).isEmpty();
    };
    ASSERT_TRUE(waitFor(isUnpacking));
    m_page.close();
    EXPECT_TRUE(waitFor([&] { return !isUnpacking(); }));

    ApiPage next;
    next.serve<KHalixBexilAPI>(false);
    EXPECT_NE(next.call("downloadOnlineFont", {{"id", 1}, {"name", "Next"}, {"url", m_good}}),
              "-1");
    EXPECT_TRUE(waitFor([&] { return next.call("getDownloadList")[0]["status"] == 5; }));
    EXPECT_EQ(filesBelow(profilePath("home/bexilFonts")).join(' '),
              "Next.ttf cache/jsonCache/fontsdata");
}

TEST(FontInstallLeftovers, AreSweptWhenAPageStartsUnlessAnInstallHoldsThem)
{
    const QString cache = profilePath("home/bexilFonts/cache/");
    writeFile(cache + "unpack-left/a.ttf", "what a killed install left");
    writeFile(cache + "unpack-held/a.ttf", "what another process unpacks");
    writeFile(cache + "~{Almanac Serif}-0123abcd", "a package that never reached its install");
    const QString waiting =
        writeFile(cache + "~{Almanac Sans}-4567cdef", "a package that waits for its install");
    const QString registry = writeFile(cache + "jsonCache/fontsdata", "the registry");
    const int held = open(QFile::encodeName(cache + "unpack-held").constData(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const int heldPackage = open(QFile::encodeName(waiting).constData(), O_RDONLY);
    ASSERT_EQ(flock(heldPackage, LOCK_EX), 0);

    ApiPage page;
    page.serve<KHalixBexilAPI>(false);
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(cache + "unpack-left"); }));
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(cache + "~{Almanac Serif}-0123abcd"); }));
    EXPECT_EQ(tolmar::readFile(registry), "the registry");
    // Once an install has run, the sweep has ended.
    std::optional<FontInstallResult> result;
    QObject receiver;
    installOnlineFontLater({}, cache + "none", &receiver,
                           [&](FontInstallResult installed) { result = installed; });
    EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(tolmar::readFile(cache + "unpack-held/a.ttf"), "what another process unpacks");
    EXPECT_EQ(tolmar::readFile(waiting), "a package that waits for its install");
    close(held);
    close(heldPackage);
}

namespace {

/// A store page in the real shell, with a server of font packages.
class StoreFontsInTheShell : public testing::Test
{
protected:
    StoreFontsInTheShell()
    {
        m_store.start();
        m_shell.emplace(QStringList{"--store", m_store.url()});
    }

    ~StoreFontsInTheShell() override
    {
        EXPECT_EQ(m_shell->terminate(), 0) << m_shell->standardError();
    }

    /// The status in which the font's task ends, once the page has asked for it.
    QJsonValue install(const QString &name, const QByteArray &package, const QString &md5)
    {
        const QVariantMap args{
            {"id", ++m_lastId}, {"name", name}, {"url", m_server.add(name, package)}, {"md5", md5}};
        EXPECT_EQ(isInstalled(name), "0");
        EXPECT_NE(page().call("downloadOnlineFont", args), "-1");
        QJsonValue status;
        const auto hasEnded = [&] {
            const QJsonArray tasks = page().call("getDownloadList").toArray();
            status = tasks.isEmpty() ? QJsonValue() : tasks.last()["status"];
            return status != 0;
        };
        EXPECT_TRUE(waitFor(hasEnded));
        return status;
    }

    RemotePage &page() { return m_store.page(); }

    QJsonValue isInstalled(const QString &name)
    {
        return page().call("isFontInstall", QVariantMap{{"name", name}});
    }

    FileServer m_server;
    TestStore m_store;
    std::optional<ShellProcess> m_shell;
    int m_lastId = 0;
};

} // namespace

TEST_F(StoreFontsInTheShell, DownloadAndInstall)
{
    const QByteArray font = readableFont();
    EXPECT_EQ(install("楷体 Store", buildZip({{"font.ttf", font}}), md5Of(font)), 5);
    EXPECT_EQ(isInstalled("楷体 Store"), "1");
    EXPECT_TRUE(tolmar::readFile(profilePath("home/bexilFonts/楷体 Store.ttf")) == font);
}

TEST_F(StoreFontsInTheShell, RefuseAZeroBombAndLeaveNothingOfIt)
{
    constexpr qint64 kGiB = qint64(1) << 30;
    EXPECT_EQ(install("Bomb", buildZeroBomb(kGiB), {}), 7);
    EXPECT_EQ(isInstalled("Bomb"), "0");
    EXPECT_EQ(filesBelow(profilePath("home/bexilFonts")), QStringList());
}

TEST_F(StoreFontsInTheShell, InstallOnlyWhatTheFontDatabaseReads)
{
    const QByteArray font = readableFont();
    const QByteArray notAFont = "not a font at all";
    const std::tuple<QString, QByteArray, QString, int> cases[] = {
        {"Text", notAFont, md5Of(notAFont), 7},
        {"Empty", {}, {}, 7},
        {"Cut", font.left(font.size() / 2), {}, 7},
        {"Unchecked", font, {}, 5},
    };
    for (const auto &[name, file, md5, status] : cases) {
        EXPECT_EQ(install(name, buildZip({{"font.ttf", file}}), md5), status) << name;
        EXPECT_EQ(isInstalled(name), status == 5 ? "1" : "0") << name;
    }
    EXPECT_EQ(filesBelow(profilePath("home/bexilFonts")).join(' '),
              "Unchecked.ttf cache/jsonCache/fontsdata");
}
