/*
 * Backs the checks and the input reading of the fuzz targets. A failed check aborts the process,
 * and takeByte() and takePiece() consume the input in order through one shared position.
 */
#include "fuzzing.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: does not hold: %s\n", file, line, condition);
    std::abort();
}

QByteArray bytesOf(const uint8_t *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
}

QString scratchFolder()
{
    static const QTemporaryDir folder;
    if (!folder.isValid())
        fail("the scratch folder is made", __FILE__, __LINE__);
    return folder.path();
}

quint8 Input::takeByte()
{
    return atEnd() ? 0 : quint8(m_bytes[m_at++]);
}

QByteArray Input::takePiece()
{
    constexpr char kSeparator = '\xff';
    int end = m_bytes.indexOf(kSeparator, m_at);
    if (end < 0)
        end = m_bytes.size();
    const QByteArray piece = m_bytes.mid(m_at, end - m_at);
    // After the last piece this is size + 1, which atEnd() still counts as the end; further pieces
    // are empty.
    m_at = end + 1;
    return piece;
}

} // namespace fuzz
