/*
 * Reads zip archives through minizip and unpacks single entries to files, by default under a base
 * folder. A caller opens a handle, may set the base folder, asks for entries by index, extracts
 * and closes. The functions that take a handle answer a null one with BadArgument, so
 * unzipFirstEntry can go on after a failed open and still end in a failure. The handle remembers
 * the last entry read together with its header, and extraction relies on both.
 */
#include "ziparchive.h"

#include "tolmar/files.h"

#include <QDir>
#include <QSaveFile>

#include <minizip/unzip.h>

#include <algorithm>
#include <array>
#include <optional>

struct ZipArchiveHandle
{
    /// Between two operations it has no entry open.
    unzFile file = nullptr;
    int entryCount = 0;
    QString baseDir;

    /// The entry that was read last, on which `file` still stands.
    std::optional<ZipEntryInfo> current;
    // Belongs to `current` and means nothing while that is empty.
    unz_file_info64 currentHeader{};
};

namespace {

constexpr int kNameCapacity = 260;
constexpr int kChunkSize = 16384;
constexpr uLong kEncryptedFlag = 1;
constexpr uLong kStored = 0;

// minizip steps forward only, so an earlier entry is reached from the start: from 5 to 7 takes two
// steps, from 5 to 3 goes back to the first entry and takes three. `current` is cleared
// beforehand, so that after a failure on the way the next call starts from the first entry.
bool moveToEntry(ZipArchiveHandle &archive, int index)
{
    int position = archive.current ? archive.current->index : -1;
    archive.current.reset();
    if (position < 0 || position > index) {
        if (unzGoToFirstFile(archive.file) != UNZ_OK)
            return false;
        position = 0;
    }
    for (; position < index; ++position) {
        if (unzGoToNextFile(archive.file) != UNZ_OK)
            return false;
    }
    return true;
}

/// Opening the entry is what makes minizip compare its two headers.
ZipResult readLocalExtraField(unzFile file, QByteArray &field)
{
    constexpr int kWithoutInflating = 1;
    if (unzOpenCurrentFile2(file, nullptr, nullptr, kWithoutInflating) != UNZ_OK)
        return ZipResult::InconsistentHeader;
    field.resize(unzGetLocalExtrafield(file, nullptr, 0));
    const bool isComplete = unzGetLocalExtrafield(file, field.data(), field.size()) == field.size();
    // Keeps the rule that no entry is open between operations; inflateCurrentEntry opens it again
    // for its data.
    unzCloseCurrentFile(file);
    return isComplete ? ZipResult::Ok : ZipResult::UnreadableExtraField;
}

/// Makes the entry the archive's current one.
ZipResult readEntry(ZipArchiveHandle &archive, int index)
{
    if (index < 0 || index >= archive.entryCount)
        return ZipResult::BadArgument;
    // Lets zipArchiveExtractEntry follow zipArchiveGetEntry for the same index without reading the
    // headers twice.
    if (archive.current && archive.current->index == index)
        return ZipResult::Ok;

    unz_file_info64 &header = archive.currentHeader;
    // The buffer starts zeroed and minizip is given one byte less, so the text is terminated even
    // when it is cut: a name of 300 bytes leaves 259 here, which differs from the header's 300.
    std::array<char, kNameCapacity> name{};
    if (!moveToEntry(archive, index)
        || unzGetCurrentFileInfo64(archive.file, &header, name.data(), name.size() - 1, nullptr, 0,
                                   nullptr, 0)
               != UNZ_OK) {
        return ZipResult::InconsistentHeader;
    }
    // Cut short by the buffer or by a zero byte, it would name another file.
    if (qstrlen(name.data()) != header.size_filename)
        return ZipResult::BadArgument;

    QByteArray extraField;
    if (const ZipResult result = readLocalExtraField(archive.file, extraField);
        result != ZipResult::Ok) {
        return result;
    }

    // Set only after the checks have passed, so a refused entry does not become the current one.
    ZipEntryInfo &entry = archive.current.emplace();
    entry.index = index;
    entry.name = safeZipEntryName(QString::fromLocal8Bit(name.data()));
    entry.attributes = zipEntryAttributes(header.external_fa, header.version);
    setZipEntryTimes(entry, header.dosDate, extraField);
    entry.compressedSize = header.compressed_size;
    entry.uncompressedSize = header.uncompressed_size;
    return ZipResult::Ok;
}

/// Nothing when a relative target would leave the base folder.
std::optional<QString> resolveTarget(const QString &baseDir, QString target)
{
    target.replace('\\', '/');
    if (target.startsWith('/'))
        return target;
    // Empty and "." elements cannot lead out, so "a//./b" is judged by "a" and "b" alone. An
    // absolute target has been returned above and is not tied to the base folder.
    QStringList elements = target.split('/', Qt::SkipEmptyParts);
    elements.removeAll(".");
    if (!std::all_of(elements.cbegin(), elements.cend(), tolmar::isSinglePathElement))
        return std::nullopt;
    return baseDir + '/' + target;
}

ZipResult inflateCurrentEntry(const ZipArchiveHandle &archive, QIODevice &output, quint64 maxSize)
{
    const unz_file_info64 &header = archive.currentHeader;
    if (header.uncompressed_size > maxSize)
        return ZipResult::TooLarge;
    if (header.flag & kEncryptedFlag)
        return ZipResult::NeedsPassword;
    // minizip would hand over the data of some other methods as it stands, unchecked.
    if (header.compression_method != kStored && header.compression_method != Z_DEFLATED)
        return ZipResult::CorruptData;
    if (unzOpenCurrentFile(archive.file) != UNZ_OK)
        return ZipResult::CorruptData;

    std::array<char, kChunkSize> chunk;
    quint64 total = 0;
    // Positive while data comes, 0 at the end, negative on an error. The loop tests this before
    // the unsigned sum, in which a negative value would become huge. With a limit of 20000, a
    // second chunk of 16384 would make 32768, so it is not written.
    int size = 0;
    // minizip stops at the declared size, but the limit does not rest on that.
    while ((size = unzReadCurrentFile(archive.file, chunk.data(), chunk.size())) > 0
           && total + size <= maxSize && output.write(chunk.data(), size) == size) {
        total += size;
    }
    // minizip compares the checksum only when everything was read; an entry that ends early is
    // caught by the total instead.
    const bool checksumAgrees = unzCloseCurrentFile(archive.file) == UNZ_OK;
    // A chunk left over means that the limit or a failed write ended the loop, and the sum tells
    // which.
    if (size > 0)
        return total + size > maxSize ? ZipResult::TooLarge : ZipResult::WriteFailed;
    return size == 0 && total == header.uncompressed_size && checksumAgrees
               ? ZipResult::Ok
               : ZipResult::CorruptData;
}

/// This platform has no creation time to set, and of the attributes only read-only.
void applyMetadata(const ZipEntryInfo &entry, QFileDevice &file)
{
    if (entry.accessTime)
        file.setFileTime(dateTimeFromFileTime(entry.accessTime), QFile::FileAccessTime);
    if (entry.modificationTime)
        file.setFileTime(dateTimeFromFileTime(entry.modificationTime), QFile::FileModificationTime);
    if (entry.attributes & FileAttribute::ReadOnly) {
        file.setPermissions(
            file.permissions()
            & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
    }
}

ZipResult extractFile(const ZipArchiveHandle &archive, const ZipEntryInfo &entry,
                      const QString &path, quint64 maxSize)
{
    // QSaveFile writes to a temporary file and drops it when destroyed without a commit, so each
    // early return leaves an existing target as it was.
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly))
        return ZipResult::NoFile;
    if (const ZipResult result = inflateCurrentEntry(archive, file, maxSize);
        result != ZipResult::Ok)
        return result;
    // Buffered data written after applyMetadata would change the modification time again.
    if (!file.flush())
        return ZipResult::WriteFailed;
    applyMetadata(entry, file);
    return file.commit() ? ZipResult::Ok : ZipResult::NoFile;
}

} // namespace

ZipArchiveHandle *zipArchiveOpen(const QString &path)
{
    unzFile file = unzOpen64(QFile::encodeName(path).constData());
    if (!file)
        return nullptr;
    unz_global_info64 summary{};
    unzGetGlobalInfo64(file, &summary);

    auto *archive = new ZipArchiveHandle;
    archive->file = file;
    // Indexes are ints, so a larger count is cut to INT_MAX.
    archive->entryCount = int(std::min<ZPOS64_T>(summary.number_entry, INT_MAX));
    archive->baseDir = QDir::currentPath();
    return archive;
}

ZipResult zipArchiveSetBaseDir(ZipArchiveHandle *archive, const QString &folder)
{
    if (!archive)
        return ZipResult::BadArgument;
    archive->baseDir = QDir(folder).absolutePath();
    return ZipResult::Ok;
}

ZipResult zipArchiveGetEntry(ZipArchiveHandle *archive, int index, ZipEntryInfo &entry)
{
    // Reset first, so that a failed call leaves no details of an earlier entry with the caller.
    entry = {};
    if (!archive)
        return ZipResult::BadArgument;
    if (index == kZipSummaryIndex) {
        // For the summary, the index carries the number of entries, and no entry is read.
        entry.index = archive->entryCount;
        return ZipResult::Ok;
    }
    const ZipResult result = readEntry(*archive, index);
    if (result == ZipResult::Ok)
        entry = archive->current.value_or(entry);
    return result;
}

ZipResult zipArchiveExtractEntry(ZipArchiveHandle *archive, int index, const QString &target,
                                 quint64 maxSize)
{
    if (index < 0)
        return ZipResult::BadArgument;
    ZipEntryInfo entry;
    if (const ZipResult result = zipArchiveGetEntry(archive, index, entry); result != ZipResult::Ok)
        return result;

    const std::optional<QString> path = resolveTarget(archive->baseDir, target);
    if (!path)
        return ZipResult::BadArgument;
    // A folder entry has no data to inflate, so making the folder is all of its extraction.
    if (entry.attributes & FileAttribute::Directory)
        return QDir().mkpath(*path) ? ZipResult::Ok : ZipResult::NoFile;
    return extractFile(*archive, entry, *path, maxSize);
}

ZipResult zipArchiveClose(ZipArchiveHandle *archive)
{
    if (!archive)
        return ZipResult::BadArgument;
    unzClose(archive->file);
    delete archive;
    return ZipResult::Ok;
}
