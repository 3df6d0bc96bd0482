// The ZIP reader of font packages. Whatever an archive holds, extracting its entries by the names
// that the reader gives them writes nothing outside the base folder and no link, and a file that is
// extracted has the size that its entry declares. The readers of an entry's fields keep their own
// promises too.
//
// Input: a byte whose lowest bit picks the archive (the rest is one) or the fields (in pieces that
// 0xff bytes separate: a name, then the central directory's attributes and version and the local
// MS-DOS time, eight bytes, then an extra field).

#include "storeapi/fonts/ziparchive.h"
#include "support/fuzzing.h"
#include "tolmar/files.h"

#include <QDir>
#include <QDirIterator>
#include <QtEndian>

namespace {

bool isSafeName(const QString &name)
{
    const QString slashed = QString(name).replace('\\', '/');
    return !slashed.startsWith('/') && !slashed.startsWith("../") && !slashed.contains("/../")
           && !(name.size() >= 2 && name[1] == ':');
}

void checkFields(fuzz::Input &input)
{
    const QString name = QString::fromUtf8(input.takePiece());
    const QString safe = safeZipEntryName(name);
    FUZZ_CHECK(isSafeName(safe) && name.endsWith(safe) && safeZipEntryName(safe) == safe);

    const QByteArray numbers = input.takePiece().leftJustified(8, '\0');
    const quint32 external = qFromLittleEndian<quint32>(numbers.constData());
    const quint16 version = qFromLittleEndian<quint16>(numbers.constData() + 4);
    constexpr quint32 kKnownAttributes = FileAttribute::ReadOnly | FileAttribute::Hidden
                                         | FileAttribute::System | FileAttribute::Directory
                                         | FileAttribute::Archive;
    FUZZ_CHECK((zipEntryAttributes(external, version) & ~kKnownAttributes) == 0);

    ZipEntryInfo entry;
    const quint32 dosTime = qFromLittleEndian<quint16>(numbers.constData() + 6) * 0x10001U;
    setZipEntryTimes(entry, dosTime, input.rest());
}

/// Every path below the folder, links included.
QStringList contentsOf(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return paths;
}

/// False when the entry cannot be reached, and so no later one either.
bool extractEntry(ZipArchiveHandle *archive, int index, const QString &base)
{
    ZipEntryInfo entry;
    if (const ZipResult result = zipArchiveGetEntry(archive, index, entry); result != ZipResult::Ok)
        return result != ZipResult::InconsistentHeader;
    FUZZ_CHECK(entry.index == index && isSafeName(entry.name));
    if (zipArchiveExtractEntry(archive, index, entry.name) != ZipResult::Ok
        || (entry.attributes & FileAttribute::Directory))
        return true;
    const QFileInfo file(base + '/' + QString(entry.name).replace('\\', '/'));
    FUZZ_CHECK(file.isFile() && !file.isSymLink()
               && quint64(file.size()) == entry.uncompressedSize);
    return true;
}

void checkArchive(const QByteArray &bytes)
{
    static int runs = 0;
    const QString folder = QString("%1/%2").arg(fuzz::scratchFolder()).arg(++runs);
    const QString base = folder + "/base";
    FUZZ_CHECK(QDir().mkpath(base) && tolmar::replaceFile(folder + "/archive.zip", bytes));

    if (ZipArchiveHandle *archive = zipArchiveOpen(folder + "/archive.zip")) {
        FUZZ_CHECK(zipArchiveSetBaseDir(archive, base) == ZipResult::Ok);
        ZipEntryInfo summary;
        zipArchiveGetEntry(archive, kZipSummaryIndex, summary);
        // The count is the archive's claim, which a damaged one may make far too large.
        for (int index = 0; index < summary.index && extractEntry(archive, index, base); ++index) {
        }
        FUZZ_CHECK(zipArchiveClose(archive) == ZipResult::Ok);
    }

    const QStringList paths = contentsOf(folder);
    for (const QString &path : paths) {
        FUZZ_CHECK(path == folder + "/archive.zip" || path == base || path.startsWith(base + '/'));
        FUZZ_CHECK(!QFileInfo(path).isSymLink());
    }
    QDir(folder).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    if ((input.takeByte() & 1) != 0)
        checkFields(input);
    else
        checkArchive(input.rest());
    return 0;
}
