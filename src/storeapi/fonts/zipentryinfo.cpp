#include "zipentryinfo.h"

#include <QRegularExpression>
#include <QtEndian>

namespace {

constexpr qint64 kSecondsFrom1601To1970 = 11644473600;
constexpr qint64 kTicksPerSecond = 10000000;

constexpr quint32 kUnixDirectory = 0x40000000;
constexpr quint32 kUnixOwnerMayWrite = 0x00800000;
constexpr quint32 kDosAttributes = FileAttribute::ReadOnly | FileAttribute::Hidden
                                   | FileAttribute::System | FileAttribute::Directory
                                   | FileAttribute::Archive;
constexpr int kDosFirstYear = 1980;

bool keepsDosAttributes(int hostSystem)
{
    enum { Fat = 0, Macintosh = 7, Ntfs = 11, Vfat = 14 };
    return hostSystem == Fat || hostSystem == Macintosh || hostSystem == Ntfs || hostSystem == Vfat;
}

/// 0 for a date that the calendar lacks.
FileTime fileTimeFromDos(quint32 dosDateTime)
{
    const auto bits = [dosDateTime](int first, int count) {
        return int(dosDateTime >> first) & ((1 << count) - 1);
    };
    const QDateTime local(QDate(kDosFirstYear + bits(25, 7), bits(21, 4), bits(16, 5)),
                          QTime(bits(11, 5), bits(5, 6), bits(0, 5) * 2));
    return local.date().isValid() ? fileTimeFromSeconds(local.toSecsSinceEpoch()) : 0;
}

/// The data of the first block with this id; empty when there is none.
QByteArray findExtraBlock(const QByteArray &extraField, const char *id)
{
    constexpr int kIdSize = 2;
    constexpr int kHeaderSize = 4;
    for (int at = 0; at + kHeaderSize < extraField.size();) {
        const int size = qFromLittleEndian<quint16>(extraField.constData() + at + kIdSize);
        if (extraField.mid(at, kIdSize) == id)
            return extraField.mid(at + kHeaderSize, size);
        at += kHeaderSize + size;
    }
    return {};
}

} // namespace

FileTime fileTimeFromSeconds(qint64 secondsSince1970)
{
    return (secondsSince1970 + kSecondsFrom1601To1970) * kTicksPerSecond;
}

QDateTime dateTimeFromFileTime(FileTime time)
{
    return QDateTime::fromSecsSinceEpoch(qint64(time / kTicksPerSecond) - kSecondsFrom1601To1970);
}

QString safeZipEntryName(QString name)
{
    const QRegularExpression unsafeStart(R"(^(.:|[\\/]|\.\.[\\/]|.*?[\\/]\.\.[\\/]))",
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto match = unsafeStart.match(name); match.hasMatch(); match = unsafeStart.match(name))
        name.remove(0, match.capturedLength());
    return name;
}

quint32 zipEntryAttributes(quint32 externalAttributes, quint16 versionMadeBy)
{
    if (keepsDosAttributes(versionMadeBy >> 8))
        return externalAttributes & kDosAttributes;

    quint32 attributes = FileAttribute::Archive;
    if (externalAttributes & kUnixDirectory)
        attributes |= FileAttribute::Directory;
    if (!(externalAttributes & kUnixOwnerMayWrite))
        attributes |= FileAttribute::ReadOnly;
    return attributes;
}

void setZipEntryTimes(ZipEntryInfo &entry, quint32 dosDateTime, const QByteArray &extraField)
{
    entry.modificationTime = entry.accessTime = entry.creationTime = fileTimeFromDos(dosDateTime);

    // A byte of flags, then a time for each flag that is set.
    const QByteArray block = findExtraBlock(extraField, "UT");
    constexpr int kTimeSize = sizeof(qint32);
    int at = 1;
    int flag = 1;
    for (FileTime *time : {&entry.modificationTime, &entry.accessTime, &entry.creationTime}) {
        if (at + kTimeSize <= block.size() && (block.front() & flag)) {
            *time = fileTimeFromSeconds(qFromLittleEndian<qint32>(block.constData() + at));
            at += kTimeSize;
        }
        flag <<= 1;
    }
}
