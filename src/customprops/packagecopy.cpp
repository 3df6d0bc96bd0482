#include "packagecopy.h"

#include <QFileInfo>
#include <QHash>
#include <QTextCodec>
#include <QThread>

#include <minizip/unzip.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace kbexil {
namespace {

/// The parts that are edited have a few kilobytes, a custom part of 30,000 long properties some
/// 15 MB. A hostile one may unpack to any size, and takes some six times its size as text.
constexpr int kMaxEntrySize = 16 << 20;
constexpr int kReadChunkSize = 16 << 10;
/// zlib's own default. libzip's is the best, which takes ten times as long on a large part and
/// saves a few bytes.
constexpr zip_uint32_t kCompressionLevel = 6;

/// The names of the central directory's entries, in its order, as they are written there: what
/// readers see that take no Unicode path field into account. Nothing when it cannot be read.
std::optional<QByteArrayList> rawEntryNames(const QString &path)
{
    const std::unique_ptr<void, decltype(&unzClose)> archive(
        unzOpen64(QFile::encodeName(path).constData()), unzClose);
    if (!archive)
        return std::nullopt;
    QByteArrayList names;
    int status = unzGoToFirstFile(archive.get());
    for (; status == UNZ_OK; status = unzGoToNextFile(archive.get())) {
        unz_file_info64 header{};
        if (unzGetCurrentFileInfo64(archive.get(), &header, nullptr, 0, nullptr, 0, nullptr, 0)
            != UNZ_OK) {
            return std::nullopt;
        }
        QByteArray name(int(header.size_filename), '\0');
        if (unzGetCurrentFileInfo64(archive.get(), nullptr, name.data(), name.size(), nullptr, 0,
                                    nullptr, 0)
            != UNZ_OK) {
            return std::nullopt;
        }
        names.append(name);
    }
    return status == UNZ_END_OF_LIST_OF_FILE ? std::optional(names) : std::nullopt;
}

/// A raw name as a reader takes it: UTF-8 where it is that, and else byte by byte.
QString comparable(const QByteArray &name)
{
    QTextCodec::ConverterState state;
    const QString text =
        QTextCodec::codecForName("UTF-8")->toUnicode(name.constData(), name.size(), &state);
    return (state.invalidChars == 0 ? text : QString::fromLatin1(name)).toCaseFolded();
}

} // namespace

PackageCopy::PackageCopy(const QString &sourcePath, const QString &copyPath,
                         const tolmar::JudgedTarget &judged)
    : m_copyPath(copyPath)
    , m_judged(judged)
    , m_source(sourcePath)
    , m_copy(QFileInfo(copyPath).absolutePath() + "/.edit-XXXXXX")
{
    zip_error_init(&m_error);
}

PackageCopy::~PackageCopy()
{
    if (m_archive)
        zip_discard(m_archive);
    zip_error_fini(&m_error);
}

bool PackageCopy::openFiles()
{
    return m_source.open(QIODevice::ReadOnly) && m_copy.open();
}

bool PackageCopy::openArchive()
{
    zip_source_t *source = zip_source_function_create(sourceCallback, this, &m_error);
    if (!source)
        return false;
    m_archive = zip_open_from_source(source, 0, &m_error);
    if (!m_archive) {
        zip_source_free(source);
        return false;
    }
    if (!hasUnambiguousNames()) {
        failWith(ZIP_ER_INCONS);
        return false;
    }
    return true;
}

bool PackageCopy::closeArchive()
{
    if (zip_close(m_archive) != 0)
        return false;
    m_archive = nullptr;
    return true;
}

bool PackageCopy::moveIntoPlace()
{
    // Some file systems know no permissions, and the copy is as good without them.
    m_copy.setPermissions(m_source.permissions());
    // A file that the user saved there meanwhile stays.
    if (tolmar::placeAsJudged(m_copy.fileName(), m_copyPath, m_judged) != tolmar::Placing::Done)
        return false;
    m_copy.setAutoRemove(false);
    return true;
}

std::optional<QByteArray> PackageCopy::read(const QByteArray &name)
{
    const zip_int64_t index = indexOf(name);
    if (index < 0)
        return QByteArray();
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
        zip_fopen_index(m_archive, index, 0), zip_fclose);
    if (!entry)
        return std::nullopt;

    QByteArray bytes;
    std::array<char, kReadChunkSize> chunk{};
    while (bytes.size() <= kMaxEntrySize) {
        // libzip compares the checksum once the entry has been read to its end.
        const zip_int64_t length = zip_fread(entry.get(), chunk.data(), chunk.size());
        if (length == 0)
            return bytes;
        if (length < 0) {
            zip_error_t *error = zip_file_get_error(entry.get());
            zip_error_set(zip_get_error(m_archive), zip_error_code_zip(error),
                          zip_error_code_system(error));
            return std::nullopt;
        }
        bytes.append(chunk.data(), int(length));
    }
    failWith(ZIP_ER_MEMORY);
    return std::nullopt;
}

bool PackageCopy::write(const QByteArray &name, const QByteArray &bytes)
{
    m_writtenEntries.append(bytes);
    zip_source_t *source =
        zip_source_buffer(m_archive, m_writtenEntries.constLast().constData(), bytes.size(), 0);
    if (!source)
        return false;
    // libzip compresses an entry that it replaces at its best level, whatever it is told, and that
    // takes ten times as long on a large part. So the entry is written anew, under its own name.
    const zip_int64_t oldIndex = indexOf(name);
    const QByteArray entryName =
        oldIndex < 0 ? name : QByteArray(zip_get_name(m_archive, oldIndex, 0));
    const zip_int64_t index = oldIndex < 0 || zip_delete(m_archive, oldIndex) == 0
                                  ? zip_file_add(m_archive, entryName, source, ZIP_FL_ENC_UTF_8)
                                  : -1;
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(m_archive, index, ZIP_CM_DEFLATE, kCompressionLevel) == 0;
}

QString PackageCopy::errorText()
{
    return zip_error_strerror(m_archive ? zip_get_error(m_archive) : &m_error);
}

void PackageCopy::failWith(int zipError)
{
    zip_error_set(m_archive ? zip_get_error(m_archive) : &m_error, zipError, 0);
}

zip_int64_t PackageCopy::indexOf(const QByteArray &name) const
{
    return zip_name_locate(m_archive, name, ZIP_FL_NOCASE);
}

/// Readers differ on a backslash in a name, and on which of two names alike but for letter case
/// counts. libzip takes an Info-ZIP Unicode path for the name where other readers take the raw
/// name that the central directory holds, which libzip does not report: so each name, of either
/// kind, has to stand for one entry only.
bool PackageCopy::hasUnambiguousNames() const
{
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    const std::optional<QByteArrayList> rawNames = rawEntryNames(m_source.fileName());
    if (!rawNames || rawNames->size() != count)
        return false;
    QHash<QString, zip_int64_t> entries;
    entries.reserve(int(count) * 2);
    const auto standsForOneEntry = [&entries](const QString &name, zip_int64_t index) {
        return !name.contains('\\') && *entries.insert(name, entries.value(name, index)) == index;
    };
    for (zip_int64_t index = 0; index < count; ++index) {
        const QString name = QString::fromUtf8(zip_get_name(m_archive, index, 0)).toCaseFolded();
        if (!standsForOneEntry(name, index))
            return false;
    }
    for (zip_int64_t index = 0; index < count; ++index) {
        if (!standsForOneEntry(comparable(rawNames->at(int(index))), index))
            return false;
    }
    return true;
}

zip_int64_t PackageCopy::sourceCallback(void *self, void *data, zip_uint64_t length,
                                        zip_source_cmd_t command)
{
    return static_cast<PackageCopy *>(self)->perform(command, data, length);
}

zip_int64_t PackageCopy::perform(zip_source_cmd_t command, void *data, zip_uint64_t length)
{
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE
               | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ACCEPT_EMPTY);
    case ZIP_SOURCE_STAT:
        return describeSource(*static_cast<zip_stat_t *>(data));
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_error, data, length);

    case ZIP_SOURCE_OPEN:
        return m_source.seek(0) ? 0 : fail(ZIP_ER_SEEK, errno);
    case ZIP_SOURCE_READ: {
        const qint64 count = m_source.read(static_cast<char *>(data), length);
        return count >= 0 ? count : fail(ZIP_ER_READ, errno);
    }
    case ZIP_SOURCE_SEEK:
        return seek(m_source, data, length);
    case ZIP_SOURCE_TELL:
        return m_source.pos();

    case ZIP_SOURCE_WRITE: {
        if (QThread::currentThread()->isInterruptionRequested())
            return fail(ZIP_ER_CANCELLED);
        const qint64 count = m_copy.write(static_cast<const char *>(data), length);
        return count == qint64(length) ? count : fail(ZIP_ER_WRITE, errno);
    }
    case ZIP_SOURCE_SEEK_WRITE:
        return seek(m_copy, data, length);
    case ZIP_SOURCE_TELL_WRITE:
        return m_copy.pos();
    case ZIP_SOURCE_COMMIT_WRITE:
        return m_copy.flush() ? 0 : fail(ZIP_ER_WRITE, errno);

    case ZIP_SOURCE_ACCEPT_EMPTY: // No: an empty file is not an archive.
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    default:
        return fail(ZIP_ER_OPNOTSUPP);
    }
}

zip_int64_t PackageCopy::describeSource(zip_stat_t &status) const
{
    zip_stat_init(&status);
    status.size = m_source.size();
    status.valid = ZIP_STAT_SIZE;
    return sizeof status;
}

zip_int64_t PackageCopy::seek(QFile &file, void *arguments, zip_uint64_t length)
{
    const zip_int64_t offset =
        zip_source_seek_compute_offset(file.pos(), file.size(), arguments, length, &m_error);
    if (offset < 0)
        return -1;
    return file.seek(offset) ? 0 : fail(ZIP_ER_SEEK, errno);
}

zip_int64_t PackageCopy::fail(int zipError, int systemError)
{
    zip_error_set(&m_error, zipError, systemError);
    return -1;
}

} // namespace kbexil
