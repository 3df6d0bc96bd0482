#pragma once

#include "zipentryinfo.h"

#include <limits>

// Describes and extracts the entries of a ZIP archive. Every operation refuses a null handle.

enum class ZipResult : quint32 {
    Ok = 0,
    /// The target cannot be created; a path that is too long for the system is one reason.
    NoFile = 0x200,
    WriteFailed = 0x400,
    /// The local header disagrees with the central directory.
    InconsistentHeader = 0x700,
    UnreadableExtraField = 0x800,
    /// No encrypted entry can be extracted: the system's minizip is built without decryption.
    NeedsPassword = 0x1000,
    /// Also an entry's name of 260 bytes or more, and a target that leaves the base folder.
    BadArgument = 0x10000,
    /// The entry declares or unpacks more bytes than the extraction allows.
    TooLarge = 0x20000,
    /// The data cannot be inflated, ends early, or fails its checksum.
    CorruptData = 0x5000000,
};

struct ZipArchiveHandle;

inline constexpr int kZipSummaryIndex = -1;
inline constexpr quint64 kNoZipSizeLimit = std::numeric_limits<quint64>::max();

/// Null when the file cannot be read as a ZIP archive. The base folder is the current directory.
ZipArchiveHandle *zipArchiveOpen(const QString &path);

ZipResult zipArchiveSetBaseDir(ZipArchiveHandle *archive, const QString &folder);

/// Describes an entry, or the archive for kZipSummaryIndex. A failure leaves `entry` cleared.
ZipResult zipArchiveGetEntry(ZipArchiveHandle *archive, int index, ZipEntryInfo &entry);

/// Makes the entry a folder or a regular file, never a link, with the folders above it. The target
/// is absolute or lies below the base folder. A file appears whole or not at all, and not at all
/// when it would be longer than `maxSize` bytes, whatever the archive declares.
ZipResult zipArchiveExtractEntry(ZipArchiveHandle *archive, int index, const QString &target,
                                 quint64 maxSize = kNoZipSizeLimit);

ZipResult zipArchiveClose(ZipArchiveHandle *archive);
