#include "zipbuilder.h"

#include "support/profile.h"
#include "tolmar/files.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <array>
#include <memory>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace test {
namespace {

void addEntry(zipFile file, const ZipEntry &entry)
{
    zip_fileinfo info{};
    info.tmz_date = {30, 20, 10, 15, 5, 2021}; // Months count from 0.
    info.external_fa = entry.externalAttributes;
    const auto *data = reinterpret_cast<const Bytef *>(entry.data.constData());
    EXPECT_EQ(
        zipOpenNewFileInZip4(file, entry.name.constData(), &info, entry.localExtraField.constData(),
                             entry.localExtraField.size(), entry.centralExtraField.constData(),
                             entry.centralExtraField.size(), nullptr, Z_DEFLATED, Z_BEST_SPEED, 0,
                             -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, entry.password,
                             crc32(0, data, entry.data.size()), entry.hostSystem << 8, 0),
        ZIP_OK);
    for (int count = 0; count < entry.repeats; ++count)
        zipWriteInFileInZip(file, data, entry.data.size());
    zipCloseFileInZip(file);
}

/// A flushed piece of deflated zeros: it starts afresh, so that pieces can follow each other.
QByteArray deflatedZeros(const QByteArray &zeros)
{
    return deflated(zeros, -MAX_WBITS, Z_FULL_FLUSH);
}

} // namespace

QByteArray deflated(QByteArray bytes, int windowBits, int flush)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, DEF_MEM_LEVEL,
                 Z_DEFAULT_STRATEGY);
    QByteArray piece(int(deflateBound(&stream, bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(bytes.data());
    stream.avail_in = bytes.size();
    stream.next_out = reinterpret_cast<Bytef *>(piece.data());
    stream.avail_out = piece.size();
    EXPECT_EQ(deflate(&stream, flush), flush == Z_FINISH ? Z_STREAM_END : Z_OK);
    piece.resize(int(stream.total_out));
    deflateEnd(&stream);
    return piece;
}

QDateTime zipEntryDate()
{
    return {QDate(2021, 6, 15), QTime(10, 20, 30)};
}

QByteArray buildZip(const std::vector<ZipEntry> &entries)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("built.zip");
    zipFile file = zipOpen(qPrintable(path), APPEND_STATUS_CREATE);
    for (const ZipEntry &entry : entries)
        addEntry(file, entry);
    zipClose(file, nullptr);
    return tolmar::readFile(path);
}

QByteArray buildDamagedZip(ZipDamage damage)
{
    // Offsets in the local header; the central one has the same fields two bytes further on.
    constexpr int kChecksum = 14;
    constexpr int kSize = 22;
    constexpr int kName = 30;

    QByteArray zip = buildZip({{"a", QByteArray(1000, 'x')}});
    const int central = zip.lastIndexOf("PK\1\2") + 2;
    const auto increment = [&zip](int at) { zip[at] = char(zip.at(at) + 1); };
    if (damage == ZipDamage::Data) {
        zip[kName + 1] = '\xff';
    } else {
        const int field = damage == ZipDamage::DeclaredSize ? kSize : kChecksum;
        increment(field);
        if (damage != ZipDamage::LocalHeader)
            increment(central + field);
    }
    return zip;
}

QByteArray readZipEntry(const QString &archivePath, const QByteArray &name)
{
    const std::unique_ptr<void, decltype(&unzClose)> archive(
        unzOpen64(QFile::encodeName(archivePath).constData()), unzClose);
    if (!archive || unzLocateFile(archive.get(), name.constData(), 0) != UNZ_OK
        || unzOpenCurrentFile(archive.get()) != UNZ_OK)
        return {};
    QByteArray bytes;
    std::array<char, 4096> chunk{};
    for (int length = 0;
         (length = unzReadCurrentFile(archive.get(), chunk.data(), chunk.size())) > 0;)
        bytes.append(chunk.data(), length);
    unzCloseCurrentFile(archive.get());
    return bytes;
}

QByteArray withWrongChecksum(QByteArray zip, const QByteArray &name)
{
    // Offsets in the end record and in a central header.
    constexpr int kDirectoryStart = 16;
    constexpr int kChecksum = 16;
    constexpr int kNameLength = 28;
    constexpr int kLocalHeader = 42;
    constexpr int kName = 46;
    constexpr int kLocalChecksum = 14;

    const auto number = [&zip](int at, int size) {
        const auto *bytes = reinterpret_cast<const uchar *>(zip.constData() + at);
        return size == 2 ? int(qFromLittleEndian<quint16>(bytes))
                         : int(qFromLittleEndian<quint32>(bytes));
    };
    const auto increment = [&zip](int at) { zip[at] = char(zip.at(at) + 1); };
    for (int header = number(zip.lastIndexOf("PK\5\6") + kDirectoryStart, 4);
         zip.mid(header, 4) == "PK\1\2";
         header += kName + number(header + kNameLength, 2) + number(header + kNameLength + 2, 2)
                   + number(header + kNameLength + 4, 2)) {
        if (zip.mid(header + kName, number(header + kNameLength, 2)) == name) {
            increment(header + kChecksum);
            increment(number(header + kLocalHeader, 4) + kLocalChecksum);
        }
    }
    return zip;
}

QByteArray unicodePathField(const QByteArray &rawName, const QByteArray &name)
{
    constexpr quint16 kUnicodePath = 0x7075;
    QByteArray field(9, '\0');
    qToLittleEndian<quint16>(kUnicodePath, field.data());
    qToLittleEndian<quint16>(quint16(5 + name.size()), field.data() + 2);
    field[4] = 1; // The version.
    qToLittleEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef *>(rawName.constData()), rawName.size())),
        field.data() + 5);
    return field + name;
}

QByteArray buildZeroBomb(qint64 size)
{
    constexpr int kPieceSize = 1024 * 1024;
    const QByteArray zeros(kPieceSize, '\0');
    const QByteArray piece = deflatedZeros(zeros);
    const QByteArray lastBlock("\x03\x00", 2); // A final fixed block with nothing in it.

    const QTemporaryDir folder;
    const QString path = folder.filePath("bomb.zip");
    zipFile file = zipOpen(qPrintable(path), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    const int isZip64 = size >= 0xffffffffLL ? 1 : 0;
    EXPECT_EQ(zipOpenNewFileInZip2_64(file, "zeros", &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_BEST_COMPRESSION, 1, isZip64),
              ZIP_OK);
    uLong checksum = crc32(0, nullptr, 0);
    const uLong pieceChecksum =
        crc32(0, reinterpret_cast<const Bytef *>(zeros.constData()), kPieceSize);
    for (qint64 written = 0; written < size; written += kPieceSize) {
        zipWriteInFileInZip(file, piece.constData(), piece.size());
        checksum = crc32_combine(checksum, pieceChecksum, kPieceSize);
    }
    zipWriteInFileInZip(file, lastBlock.constData(), lastBlock.size());
    zipCloseFileInZipRaw64(file, ZPOS64_T(size), checksum);
    zipClose(file, nullptr);
    return tolmar::readFile(path);
}

QByteArray readableFont()
{
    return tolmar::readFile(HALIX_SAMPLE_FONTS_DIR "/DejaVuSerif.ttf");
}

} // namespace test
