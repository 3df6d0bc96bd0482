#pragma once

#include <QDateTime>
#include <QString>

/// UTC, in units of 100 nanoseconds since the beginning of 1601.
using FileTime = quint64;

FileTime fileTimeFromSeconds(qint64 secondsSince1970);
QDateTime dateTimeFromFileTime(FileTime time);

namespace FileAttribute {
enum : quint32 { ReadOnly = 0x01, Hidden = 0x02, System = 0x04, Directory = 0x10, Archive = 0x20 };
}

/// One entry of an archive, or the archive's summary.
struct ZipEntryInfo
{
    /// In the summary: the number of entries.
    int index = 0;
    /// As safeZipEntryName() leaves it. Either slash separates folders.
    QString name;
    quint32 attributes = 0;
    FileTime accessTime = 0;
    FileTime creationTime = 0;
    FileTime modificationTime = 0;
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
};

/// Drops drives, leading separators, and everything up to the last step to a parent folder.
QString safeZipEntryName(QString name);

/// The FileAttribute bits for these two fields of the central directory.
quint32 zipEntryAttributes(quint32 externalAttributes, quint16 versionMadeBy);

/// Gives all three times the local MS-DOS date (high word) and time, then those of the extended
/// timestamp in the local extra field, as far as it has them.
void setZipEntryTimes(ZipEntryInfo &entry, quint32 dosDateTime, const QByteArray &extraField);
