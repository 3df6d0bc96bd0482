/*
 * Cuts a byte stream into lines, reads each line as a field and completes an event at a blank line
 * if data was collected. Everything unfinished stays in members, so a piece may end anywhere, even
 * inside a character. Text is decoded only when its line is complete.
 */
#include "eventstream.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int kByteOrderMarkSize = 3;

/// Qt's decoder drops a byte order mark at the start of what it decodes, but only the stream's
/// first one is not text.
QString decodeLine(const QByteArray &line)
{
    int skipped = 0;
    // Two leading marks make skipped 6, so 6 / 3 = 2 mark characters are put back before the
    // decoded rest.
    while (line.size() - skipped >= kByteOrderMarkSize
           && qstrncmp(line.constData() + skipped, kByteOrderMark, kByteOrderMarkSize) == 0)
        skipped += kByteOrderMarkSize;
    return QString(skipped / kByteOrderMarkSize, QChar::ByteOrderMark)
           + QString::fromUtf8(line.constData() + skipped, line.size() - skipped);
}

bool isLineBreak(char byte)
{
    return byte == '\r' || byte == '\n';
}

} // namespace

QList<QVariantMap> EventStream::feed(const QByteArray &bytes)
{
    QList<QVariantMap> events;
    const char *at = bytes.constData();
    const char *const end = at + bytes.size();
    while (at != end) {
        // A line's text at once, because a stream may be large.
        if (const char *lineEnd = std::find_if(at, end, isLineBreak); lineEnd != at) {
            m_afterCarriageReturn = false;
            m_line.append(at, int(lineEnd - at));
            at = lineEnd;
            continue;
        }
        const char byte = *at++;
        // CR ends a line at once; an LF right after it belongs to the same break, even if it
        // arrives with the next piece.
        if (std::exchange(m_afterCarriageReturn, byte == '\r') && byte == '\n')
            continue;
        // Tested at the first line break, since the mark itself may arrive in pieces.
        if (std::exchange(m_atStart, false) && m_line.startsWith(kByteOrderMark))
            m_line.remove(0, kByteOrderMarkSize);
        if (!m_line.isEmpty()) {
            takeField(std::exchange(m_line, {}));
            continue;
        }
        // Type and data start afresh even when no event results, but m_lastId carries over to
        // later events.
        const QString type = std::exchange(m_type, {});
        m_dataSize = 0;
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
    // "data: a:b" gives "data" and "a:b". Without a colon the whole line is the name and the value
    // is empty; a line that starts with one has an empty name and is ignored.
    const QString name = text.section(':', 0, 0);
    QString value = text.mid(name.size() + 1);
    if (value.startsWith(' '))
        value.remove(0, 1);

    if (name == "data") {
        m_dataSize += value.size() * qint64(sizeof(QChar));
        m_data.append(value);
    } else if (name == "event")
        m_type = value;
    else if (name == "id" && !value.contains(QChar::Null))
        m_lastId = value;
}
