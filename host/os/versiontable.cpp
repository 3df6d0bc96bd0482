#include "versiontable.h"

#include <QFile>

#include <cstring>
#include <link.h>

namespace os {
namespace {

using FileHeader = ElfW(Ehdr);
using SectionHeader = ElfW(Shdr);

constexpr quint64 kMaxReadSize = 1 << 20;

QByteArray readAt(QFile &file, quint64 offset, quint64 size)
{
    if (size > kMaxReadSize || offset > quint64(file.size()) || !file.seek(qint64(offset)))
        return {};
    return file.read(qint64(size));
}

/// All zeros when the file ends before the record does.
template<typename Record>
Record readRecord(QFile &file, quint64 offset)
{
    Record record{};
    const QByteArray bytes = readAt(file, offset, sizeof record);
    if (bytes.size() == sizeof record)
        std::memcpy(&record, bytes.constData(), sizeof record);
    return record;
}

} // namespace

QByteArray readVersionTable(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const auto header = readRecord<FileHeader>(file, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return {};

    const auto sectionAt = [&](quint64 index) {
        return readRecord<SectionHeader>(file, header.e_shoff + index * header.e_shentsize);
    };
    const SectionHeader nameSection = sectionAt(header.e_shstrndx);
    const QByteArray names = readAt(file, nameSection.sh_offset, nameSection.sh_size);
    for (int index = 0; index < header.e_shnum; ++index) {
        const SectionHeader section = sectionAt(index);
        if (section.sh_name < quint64(names.size())
            && qstrcmp(names.constData() + section.sh_name, OS_VERSION_TABLE_SECTION) == 0) {
            return readAt(file, section.sh_offset, section.sh_size);
        }
    }
    return {};
}

std::optional<QString> queryVersionTable(const QByteArray &table, const QString &query)
{
    const QString prefix = query + '=';
    const QStringList lines = QString::fromUtf8(table).split('\n');
    for (const QString &line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return std::nullopt;
}

} // namespace os
