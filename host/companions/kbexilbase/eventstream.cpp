#include "eventstream.h"

#include <utility>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int kByteOrderMarkSize = 3;

/// Qt's decoder drops a byte order mark at the start of what it decodes, but only the stream's
/// first one is not text.
QString decodeLine(const QByteArray &line)
{
    int skipped = 0;
    while (line.size() - skipped >= kByteOrderMarkSize
           && qstrncmp(line.constData() + skipped, kByteOrderMark, kByteOrderMarkSize) == 0)
        skipped += kByteOrderMarkSize;
    return QString(skipped / kByteOrderMarkSize, QChar::ByteOrderMark)
           + QString::fromUtf8(line.constData() + skipped, line.size() - skipped);
}

} // namespace

QList<QVariantMap> EventStream::feed(const QByteArray &bytes)
{
    QList<QVariantMap> events;
    for (const char byte : bytes) {
        if (std::exchange(m_afterCarriageReturn, byte == '\r') && byte == '\n')
            continue;
        if (byte != '\r' && byte != '\n') {
            m_line += byte;
            continue;
        }
        if (std::exchange(m_atStart, false) && m_line.startsWith(kByteOrderMark))
            m_line.remove(0, kByteOrderMarkSize);
        if (!m_line.isEmpty()) {
            takeField(std::exchange(m_line, {}));
            continue;
        }
        const QString type = std::exchange(m_type, {});
        if (const QStringList data = std::exchange(m_data, {}); !data.isEmpty()) {
            events.append({{"event", type.isEmpty() ? "message" : type},
                           {"data", data.join('\n')},
                           {"id", m_lastId}});
        }
    }
    return events;
}

void EventStream::takeField(const QByteArray &line)
{
    const QString text = decodeLine(line);
    const QString name = text.section(':', 0, 0);
    QString value = text.mid(name.size() + 1);
    if (value.startsWith(' '))
        value.remove(0, 1);

    if (name == "data")
        m_data.append(value);
    else if (name == "event")
        m_type = value;
    else if (name == "id" && !value.contains(QChar::Null))
        m_lastId = value;
}
