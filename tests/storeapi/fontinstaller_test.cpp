/*
 * Checks how a downloaded font package becomes a font file, both by the direct call and through
 * the queue that works in the background. A package is written to the cache folder, unpacked,
 * checked, recorded in the registry and the settings, and placed under the font's name. Most tests
 * compare the complete contents of the fonts folder afterwards, so a leftover package or temporary
 * folder shows up as well as a missing font.
 */
#include "orx/settings.h"
#include "storeapi/fonts/fontinstallqueue.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"

#include <QDir>
#include <QDirIterator>

using namespace test;
using testing::ElementsAre;

namespace {

QString fontsPath(const QString &relativePath)
{
    return profilePath("home/bexilFonts/" + relativePath);
}

FontInstallResult install(const QByteArray &package, const QString &md5 = {})
{
    const QString path = writeFile(fontsPath("cache/~{Foo}"), package);
    return installOnlineFont(onlineFontFromArgs({{"name", "Foo"}, {"md5", md5}}), path);
}

// Hidden entries are included, so that temporary files cannot escape the comparison. Sorting makes
// the result independent of the order in which the file system lists them.
QString folderContents()
{
    const QDir folder(fontsPath(""));
    QDirIterator entries(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    QStringList paths;
    while (entries.hasNext())
        paths.append(folder.relativeFilePath(entries.next()));
    paths.sort();
    return paths.join(' ');
}

} // namespace

TEST(FontInstaller, InstallsTheFirstEntryAndTouchesNothingElse)
{
    const QByteArray font = readableFont();
    // The MD5 is given in upper case to show that its case does not matter.
    const QString md5 = md5Of(font).toUpper();
    const QString registry = fontsPath("cache/jsonCache/fontsdata");
    // The entry's own name has no say in where the font goes. Two of these names aim at the
    // registry file, yet the font ends up in Foo.ttf.
    for (const char *name : {"a.otf", "jsonCache/fontsdata", "..\\jsonCache\\fontsdata"}) {
        // Without this the next round would find the font in place and not open its package at
        // all.
        QFile::remove(fontsPath("Foo.ttf"));
        writeFile(registry, "records");
        EXPECT_EQ(install(buildZip({{name, font}, {"readme", "text"}}), md5),
                  FontInstallResult::Installed);
        EXPECT_TRUE(tolmar::readFile(fontsPath("Foo.ttf")) == font);
        // Written by the registry alone, which holds the font.
        EXPECT_FALSE(tolmar::readFile(registry).contains("records"));
    }
    EXPECT_EQ(orx::KCommonSettings().value("Online Fonts/NewFonts"), ";Foo");

    // No MD5 is asked for, so the existing Foo.ttf is enough. The package is deleted all the same,
    // as the folder shows.
    EXPECT_EQ(install("not even looked at"), FontInstallResult::Installed);
    EXPECT_EQ(folderContents(), "Foo.ttf cache cache/jsonCache cache/jsonCache/fontsdata");
}

TEST(FontInstaller, LeavesNothingOfABadPackage)
{
    // In the packages with a folder as first entry a later font does not help, since the first
    // entry alone counts. The shifted value is the Unix mode of a folder, which zip keeps in the
    // upper half of the external attributes.
    const QByteArray packages[] = {
        "",
        "not an archive",
        buildZip({}),
        buildZip({{"a"}}).chopped(10),
        buildZip({{"a", "data", 0, 0, {}, "password"}}),
        buildZip({{"fonts/", "", 040755U << 16}, {"fonts/a.ttf"}}),
        buildZip({{"fonts/", ""}}),
        buildZip({{".."}}),
        buildDamagedZip(ZipDamage::LocalHeader),
        buildDamagedZip(ZipDamage::Checksum),
    };
    for (const QByteArray &package : packages) {
        SCOPED_TRACE(&package - packages);
        EXPECT_EQ(install(package), FontInstallResult::NotUnpacked);
        EXPECT_EQ(folderContents(), "cache");
    }

    const QByteArray font = readableFont();
    // The MD5 is checked before the font is: "other data" fails both tests and is reported as a
    // mismatch. An empty entry passes its MD5 and fails as a font. The last package unpacks to 1
    // MiB over the limit.
    const std::tuple<QByteArray, QString, FontInstallResult> refused[] = {
        {buildZip({{"a", "other data"}}), md5Of(font), FontInstallResult::Md5Mismatch},
        {buildZip({{"a", "not a font"}}), {}, FontInstallResult::NotAFont},
        {buildZip({{"a", ""}}), md5Of(""), FontInstallResult::NotAFont},
        {buildZip({{"a", font.left(100)}}), {}, FontInstallResult::NotAFont},
        {buildZeroBomb(kMaxFontFileSize + (1 << 20)), {}, FontInstallResult::NotUnpacked},
    };
    for (const auto &refusal : refused) {
        SCOPED_TRACE(&refusal - refused);
        const auto &[package, md5, result] = refusal;
        EXPECT_EQ(install(package, md5), result);
        EXPECT_EQ(folderContents(), "cache");
    }

    // A folder at the target path lets everything succeed but the last step. The registry file
    // exists afterwards because recording comes before placing.
    QDir().mkpath(fontsPath("Foo.ttf"));
    EXPECT_EQ(install(buildZip({{"a", font}})), FontInstallResult::NotPlaced);
    EXPECT_EQ(folderContents(), "Foo.ttf cache cache/jsonCache cache/jsonCache/fontsdata");
}

TEST(FontInstallQueue, CallsNoReceiverThatIsGoneDropsItsPackageAndKeepsTheOrderOfTheRest)
{
    QStringList heard;
    const auto installLater = [&heard](const QString &name, const QByteArray &package,
                                       QObject *receiver) {
        const QString path = writeFile(fontsPath("cache/~{" + name + "}"), package);
        installOnlineFontLater(onlineFontFromArgs({{"name", name}}), path, receiver,
                               [&heard, name](FontInstallResult result) {
                                   heard.append(name + '=' + QString::number(int(result)));
                               });
    };
    auto unpacking = std::make_unique<QObject>();
    auto waiting = std::make_unique<QObject>();
    QObject staying;

    // A package of exactly the permitted size keeps the queue busy for a while. Once its temporary
    // folder appears, the packages added next have to wait behind it.
    installLater("Long", buildZeroBomb(kMaxFontFileSize), unpacking.get());
    ASSERT_TRUE(waitFor([] { return folderContents().contains("unpack-"); }));
    installLater("Waiting", buildZip({{"a", readableFont()}}), waiting.get());
    installLater("First", buildZip({{"a", readableFont()}}), &staying);
    installLater("Second", buildZip({{"a", "no font"}}), &staying);
    // One receiver goes while its package is being unpacked, the other while its package is still
    // waiting.
    unpacking.reset();
    waiting.reset();

    ASSERT_TRUE(waitFor([&heard] { return heard.size() == 2; }));
    // First was installed, result 0, and Second was found to be no font, result 4. Nothing is
    // heard of the other two, and neither their fonts nor their packages remain.
    EXPECT_THAT(heard, ElementsAre("First=0", "Second=4"));
    EXPECT_EQ(folderContents(), "First.ttf cache cache/jsonCache cache/jsonCache/fontsdata");
}

TEST(FontInstaller, ReplacesAFontFileOfAnotherMd5AndPlacesNothingOnceDropped)
{
    const QByteArray serif = readableFont();
    const QByteArray sans = tolmar::readFile(HALIX_SAMPLE_FONTS_DIR "/DejaVuSans.ttf");
    ASSERT_EQ(install(buildZip({{"a", serif}}), md5Of(serif)), FontInstallResult::Installed);

    // The file in place is not the one that this request asks for.
    EXPECT_EQ(install(buildZip({{"a", sans}}), md5Of(sans)), FontInstallResult::Installed);
    EXPECT_TRUE(tolmar::readFile(fontsPath("Foo.ttf")) == sans);
    EXPECT_EQ(install("not even looked at", md5Of(sans)), FontInstallResult::Installed);

    const QString package = writeFile(fontsPath("cache/~{Foo}"), buildZip({{"a", serif}}));
    const OnlineFontInfo font = onlineFontFromArgs({{"name", "Foo"}, {"md5", md5Of(serif)}});
    // The callback reports that the request has been dropped. The install then ends as not
    // unpacked, removes the package and leaves the earlier font alone.
    EXPECT_EQ(installOnlineFont(font, package, [] { return true; }),
              FontInstallResult::NotUnpacked);
    EXPECT_TRUE(tolmar::readFile(fontsPath("Foo.ttf")) == sans);
    EXPECT_EQ(folderContents(), "Foo.ttf cache cache/jsonCache cache/jsonCache/fontsdata");
}

TEST(FontInstaller, RecordsTheFontBeforePlacingItAndPlacesNothingThatCannotBeRecorded)
{
    // The settings of the suite cannot be written.
    ASSERT_TRUE(QDir().mkpath(profilePath("settings/common.ini")));
    const QByteArray font = readableFont();
    EXPECT_EQ(install(buildZip({{"a", font}})), FontInstallResult::NotPlaced);
    // Neither the font nor a registry entry stays behind after the failed recording.
    EXPECT_EQ(folderContents(), "cache");

    ASSERT_TRUE(QDir(profilePath("settings/common.ini")).removeRecursively());
    // Nothing of the failure is remembered: with the folder gone the same package installs
    // normally.
    EXPECT_EQ(install(buildZip({{"a", font}})), FontInstallResult::Installed);
    EXPECT_EQ(orx::KCommonSettings().value("Online Fonts/NewFonts"), ";Foo");
}
