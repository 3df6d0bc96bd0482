#include "zipbuilder.h"

#include "support/profile.h"
#include "tolmar/files.h"

#include <QDateTime>
#include <QFile>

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
    EXPECT_EQ(zipOpenNewFileInZip4(file, entry.name.constData(), &info,
                                   entry.localExtraField.constData(), entry.localExtraField.size(),
                                   nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_SPEED, 0, -MAX_WBITS,
                                   DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, entry.password,
                                   crc32(0, data, entry.data.size()), entry.hostSystem << 8, 0),
              ZIP_OK);
    for (int count = 0; count < entry.repeats; ++count)
        zipWriteInFileInZip(file, data, entry.data.size());
    zipCloseFileInZip(file);
}

} // namespace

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

} // namespace test
