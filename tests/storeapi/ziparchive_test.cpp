#include "storeapi/fonts/ziparchive.h"
#include "support/profile.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"

#include <QDir>

#include <sys/resource.h>

using namespace test;

namespace {

/// An open archive whose base folder is the sandbox's "out".
class Archive
{
public:
    explicit Archive(const QByteArray &bytes)
        : handle(zipArchiveOpen(writeFile(sandboxPath("a.zip"), bytes)))
    {
        zipArchiveSetBaseDir(handle, sandboxPath("out"));
    }
    ~Archive() { zipArchiveClose(handle); }
    Q_DISABLE_COPY_MOVE(Archive)

    ZipEntryInfo entry(int index = 0) const
    {
        ZipEntryInfo entry;
        EXPECT_EQ(zipArchiveGetEntry(handle, index, entry), ZipResult::Ok);
        return entry;
    }

    ZipResult extract(const QString &target, int index = 0, quint64 maxSize = kNoZipSizeLimit) const
    {
        return zipArchiveExtractEntry(handle, index, target, maxSize);
    }

    ZipArchiveHandle *handle;
};

long peakMemoryKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST(ZipArchive, DescribesAndExtractsEntriesInAnyOrder)
{
    const Archive archive(buildZip({{"one", "1"}, {"two", "22"}, {"three", "333"}}));
    EXPECT_EQ(archive.entry(kZipSummaryIndex).index, 3);
    EXPECT_EQ(archive.entry(2).uncompressedSize, 3U);
    EXPECT_EQ(archive.entry(0).name, "one");
    EXPECT_EQ(archive.entry(1).name, "two");

    EXPECT_EQ(archive.extract("a\\b/c.txt", 1), ZipResult::Ok);
    EXPECT_EQ(tolmar::readFile(sandboxPath("out/a/b/c.txt")), "22");
    EXPECT_EQ(archive.extract(sandboxPath("out/a/b/c.txt"), 0), ZipResult::Ok);
    EXPECT_EQ(tolmar::readFile(sandboxPath("out/a/b/c.txt")), "1");

    ZipEntryInfo entry = archive.entry();
    for (const int index : {3, -2})
        EXPECT_EQ(zipArchiveGetEntry(archive.handle, index, entry), ZipResult::BadArgument);
    EXPECT_EQ(entry.name, "");
    EXPECT_EQ(archive.extract("x", -1), ZipResult::BadArgument);
}

TEST(ZipArchive, KeepsEveryEntryInsideTheBaseFolder)
{
    const std::pair<QByteArray, QString> names[] = {
        {R"(C:\Windows\x.dll)", R"(Windows\x.dll)"},
        {R"(\x.txt)", "x.txt"},
        {R"(a\..\..\b.txt)", "b.txt"},
        {"../../C:/../c.txt", "c.txt"},
        {"./a..b/..c", "./a..b/..c"},
    };
    for (const auto &[stored, safe] : names) {
        const Archive archive(buildZip({{stored}}));
        EXPECT_EQ(archive.entry().name, safe);
        EXPECT_EQ(archive.extract(safe), ZipResult::Ok) << safe;
    }

    const Archive link(buildZip({{"link", "/etc/passwd", 0120777U << 16}}));
    for (const char *target : {"..", "../x", "a\\..\\..\\x"})
        EXPECT_EQ(link.extract(target), ZipResult::BadArgument) << target;
    EXPECT_EQ(link.extract(QString(300, 'n')), ZipResult::NoFile);
    EXPECT_EQ(link.extract("link"), ZipResult::Ok);
    EXPECT_EQ(tolmar::readFile(sandboxPath("out/link")), "/etc/passwd");
}

TEST(ZipArchive, ReportsAndAppliesAttributesAndTimes)
{
    // An unknown block, then a timestamp that announces three times and holds two.
    const QByteArray extraField =
        QByteArray::fromHex("7878 0100 00 5554 0900 07 00ca9a3b ffffffff");
    const Archive archive(buildZip({{"plain"},
                                    {"folder/", "", 040755U << 16},
                                    {"dos", "", 0x0f, 0},
                                    {"stamped", "x", 0100444U << 16, 3, extraField}}));
    using namespace FileAttribute;
    EXPECT_EQ(archive.entry(0).attributes, quint32(FileAttribute::Archive));
    EXPECT_EQ(archive.entry(1).attributes, FileAttribute::Archive | Directory);
    EXPECT_EQ(archive.entry(2).attributes, ReadOnly | Hidden | System);

    const ZipEntryInfo stamped = archive.entry(3);
    EXPECT_EQ(stamped.modificationTime, 126444736000000000U);
    EXPECT_EQ(stamped.accessTime, 116444735990000000U);
    EXPECT_EQ(dateTimeFromFileTime(stamped.creationTime), zipEntryDate());

    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(archive.extract(archive.entry(index).name, index), ZipResult::Ok);
    EXPECT_TRUE(QFileInfo(sandboxPath("out/folder")).isDir());
    EXPECT_EQ(QFileInfo(sandboxPath("out/plain")).lastModified(), zipEntryDate());
    EXPECT_TRUE(QFile::permissions(sandboxPath("out/plain")) & QFile::WriteOwner);
    EXPECT_EQ(QFileInfo(sandboxPath("out/stamped")).lastModified().toSecsSinceEpoch(), 1000000000);
    EXPECT_FALSE(QFile::permissions(sandboxPath("out/stamped")) & QFile::WriteOwner);
}

TEST(ZipArchive, NamesEachFaultAndWritesNothing)
{
    const std::pair<QByteArray, ZipResult> cases[] = {
        {"not an archive", ZipResult::BadArgument},
        {buildZip({{QByteArray(260, 'n')}}), ZipResult::BadArgument},
        {buildDamagedZip(ZipDamage::LocalHeader), ZipResult::InconsistentHeader},
        {buildDamagedZip(ZipDamage::Checksum), ZipResult::CorruptData},
        {buildDamagedZip(ZipDamage::Data), ZipResult::CorruptData},
        {buildDamagedZip(ZipDamage::DeclaredSize), ZipResult::CorruptData},
        {buildZip({{"a", "secret", 0, 0, {}, "password"}}), ZipResult::NeedsPassword},
    };
    for (const auto &[bytes, result] : cases) {
        EXPECT_EQ(Archive(bytes).extract("a"), result);
        EXPECT_TRUE(QDir(sandboxPath("out")).isEmpty());
    }
}

TEST(ZipArchive, RefusesAnEntryPastTheLimitWithoutWritingAnyOfIt)
{
    const Archive archive(buildZip({{"a", "1234"}}));
    EXPECT_EQ(archive.extract("a", 0, 3), ZipResult::TooLarge);
    EXPECT_FALSE(QFileInfo::exists(sandboxPath("out/a")));
    EXPECT_EQ(archive.extract("a", 0, 4), ZipResult::Ok);
    EXPECT_EQ(tolmar::readFile(sandboxPath("out/a")), "1234");
}

TEST(ZipArchive, ExtractsWithoutHoldingTheEntryInMemory)
{
    constexpr int kMib = 1024 * 1024;
    ZipEntry large{"large", QByteArray(kMib, 'x')};
    large.repeats = 128;
    const Archive archive(buildZip({large}));

    const long before = peakMemoryKib();
    ASSERT_EQ(archive.extract("large"), ZipResult::Ok);
    EXPECT_LT(peakMemoryKib() - before, 8 * 1024);
    EXPECT_EQ(QFileInfo(sandboxPath("out/large")).size(), 128 * kMib);
}
