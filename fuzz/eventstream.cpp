// The event-stream reader, held against a second reader written here from the format's description
// that decodes the whole stream at once. The stream is fed whole, a byte at a time, and in pieces
// of the size that the input's first byte gives; each way gives the same events.

#include "companions/kbexilbase/eventstream.h"
#include "support/fuzzing.h"

#include <QTextCodec>

namespace {

/// The stream is UTF-8; only its first byte order mark is not text.
QString decodeStream(const QByteArray &bytes)
{
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return QTextCodec::codecForName("UTF-8")->toUnicode(text.constData(), text.size(), &state);
}

/// Lines end at CR LF, LF or CR. The last line is not one until it ends.
QStringList linesOf(const QString &text)
{
    QStringList lines;
    QString line;
    for (int at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        if (character != '\r' && character != '\n') {
            line += character;
            continue;
        }
        if (character == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        lines.append(std::exchange(line, {}));
    }
    return lines;
}

class Reference
{
public:
    QList<QVariantMap> read(const QByteArray &bytes)
    {
        const QStringList lines = linesOf(decodeStream(bytes));
        for (const QString &line : lines)
            take(line);
        return m_events;
    }

private:
    void take(const QString &line)
    {
        if (line.isEmpty()) {
            dispatch();
            return;
        }
        if (line.startsWith(':'))
            return;
        const int colon = line.indexOf(':');
        const QString field = colon < 0 ? line : line.left(colon);
        QString value = colon < 0 ? QString() : line.mid(colon + 1);
        if (value.startsWith(' '))
            value.remove(0, 1);
        if (field == "event")
            m_type = value;
        else if (field == "data")
            m_data += value + '\n';
        else if (field == "id" && !value.contains(QChar::Null))
            m_lastId = value;
    }

    void dispatch()
    {
        const QString type = std::exchange(m_type, {});
        QString data = std::exchange(m_data, {});
        if (data.isEmpty())
            return;
        data.chop(1);
        m_events.append(
            {{"event", type.isEmpty() ? "message" : type}, {"data", data}, {"id", m_lastId}});
    }

    QList<QVariantMap> m_events;
    QString m_type;
    QString m_data;
    QString m_lastId;
};

QList<QVariantMap> readInPieces(const QByteArray &bytes, int pieceSize)
{
    EventStream stream;
    QList<QVariantMap> events;
    for (int at = 0; at < bytes.size(); at += pieceSize)
        events += stream.feed(bytes.mid(at, pieceSize));
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    const int pieceSize = 1 + input.takeByte();
    const QByteArray stream = input.rest();

    const QList<QVariantMap> events = EventStream().feed(stream);
    FUZZ_CHECK(events == Reference().read(stream));
    FUZZ_CHECK(readInPieces(stream, 1) == events);
    FUZZ_CHECK(readInPieces(stream, pieceSize) == events);
    return 0;
}
