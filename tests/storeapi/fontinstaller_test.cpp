#include "storeapi/fonts/fontinstaller.h"
#include "support/profile.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"

#include <QDir>
#include <QDirIterator>

using namespace test;

namespace {

constexpr char kMd5OfData[] = "8D777F385D3DFEC8815D20F7496026DC";

QString fontsPath(const QString &relativePath)
{
    return profilePath("home/bexilFonts/" + relativePath);
}

FontInstallResult install(const QByteArray &package, const QString &md5 = {})
{
    writeFile(fontsPath("cache/~{Foo}"), package);
    return installOnlineFont(onlineFontFromArgs({{"name", "Foo"}, {"md5", md5}}));
}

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
    const QString registry = writeFile(fontsPath("cache/jsonCache/fontsdata"), "records");
    for (const char *name : {"a.otf", "jsonCache/fontsdata", "..\\jsonCache\\fontsdata"}) {
        QFile::remove(fontsPath("Foo.ttf"));
        EXPECT_EQ(install(buildZip({{name}, {"readme", "text"}}), kMd5OfData),
                  FontInstallResult::Installed);
        EXPECT_EQ(tolmar::readFile(fontsPath("Foo.ttf")), "data");
        EXPECT_EQ(tolmar::readFile(registry), "records");
    }

    EXPECT_EQ(install("not even looked at"), FontInstallResult::Installed);
    EXPECT_EQ(folderContents(), "Foo.ttf cache cache/jsonCache cache/jsonCache/fontsdata");
}

TEST(FontInstaller, LeavesNothingOfABadPackage)
{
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

    EXPECT_EQ(install(buildZip({{"a", "other data"}}), kMd5OfData), FontInstallResult::Md5Mismatch);
    EXPECT_EQ(folderContents(), "cache");

    QDir().mkpath(fontsPath("Foo.ttf"));
    EXPECT_EQ(install(buildZip({{"a"}})), FontInstallResult::NotUnpacked);
    EXPECT_EQ(folderContents(), "Foo.ttf cache");
}
