#pragma once

#include "support/testing.h"

namespace test {

struct ZipEntry
{
    QByteArray name;
    QByteArray data = "data";
    quint32 externalAttributes = 0100644U << 16;
    int hostSystem = 3; // Unix
    QByteArray localExtraField = {};
    const char *password = nullptr;
    /// How many times over the entry holds `data`.
    int repeats = 1;
    QByteArray centralExtraField = {};
};

/// The bytes compressed by zlib's deflate, with its window bits (which choose the wrapping: raw,
/// zlib or gzip) and its flush.
QByteArray deflated(QByteArray bytes, int windowBits, int flush);

/// The local time that every entry carries in its headers.
QDateTime zipEntryDate();

/// The bytes of an archive with these entries, deflated, however odd they are.
QByteArray buildZip(const std::vector<ZipEntry> &entries);

enum class ZipDamage { LocalHeader, Checksum, Data, DeclaredSize };

/// An archive of one entry with that fault.
QByteArray buildDamagedZip(ZipDamage damage);

/// The unpacked bytes of the archive's entry of that name; empty when there is none.
QByteArray readZipEntry(const QString &archivePath, const QByteArray &name);

/// The archive with the checksum of this entry wrong in both of its headers.
QByteArray withWrongChecksum(QByteArray zip, const QByteArray &name);

/// An Info-ZIP Unicode path field, which gives an entry of that raw name this name instead.
QByteArray unicodePathField(const QByteArray &rawName, const QByteArray &name);

/// An archive whose one entry, "zeros", inflates to `size` zero bytes, a whole number of MiB. It is
/// about a thousandth as long, and is built without deflating all of them.
QByteArray buildZeroBomb(qint64 size);

/// The bytes of a font that the font database reads.
QByteArray readableFont();

} // namespace test
