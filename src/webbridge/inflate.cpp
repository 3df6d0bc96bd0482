#include "inflate.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>

namespace {

constexpr int kChunkSize = 40960;
constexpr int kZlibWindow = MAX_WBITS;
constexpr int kGzipWindow = MAX_WBITS + 16;
constexpr char kZlibHeader[] = "\x78\x01";
constexpr char kGzipMagic[] = "\x1f\x8b";
constexpr int kCheckSize = 4;
/// What zlib's data_type says right after the end of the last block, with Z_BLOCK.
constexpr int kLastBlock = 64;
constexpr int kBlockBoundary = 128;

enum class Format { Zlib, Gzip };

/// A zlib stream over one input, whose output is appended in chunks.
class Inflation
{
public:
    Inflation(const QByteArray &input, Format format)
        : m_input(input)
        , m_format(format)
    {
        m_stream.next_in = reinterpret_cast<const Bytef *>(input.constData());
        m_stream.avail_in = input.size();
        m_status = inflateInit2(&m_stream, format == Format::Gzip ? kGzipWindow : kZlibWindow);
        m_initialised = m_status == Z_OK;
    }
    ~Inflation()
    {
        if (m_initialised)
            inflateEnd(&m_stream);
    }
    Q_DISABLE_COPY_MOVE(Inflation)

    /// Z_OK, or zlib's error: Z_BUF_ERROR for a stream that is cut short, Z_DATA_ERROR for one
    /// that is damaged, Z_MEM_ERROR for one that outgrows the limit.
    int run(QByteArray &output, int limit)
    {
        output.clear();
        while (m_status == Z_OK) {
            if (!step(output, limit))
                return Z_MEM_ERROR;
            if (m_status == Z_STREAM_END && m_format == Format::Gzip && startsAnotherMember())
                m_status = inflateReset(&m_stream);
        }
        if (m_status == Z_STREAM_END)
            return Z_OK;
        const bool isCutShort = m_status == Z_BUF_ERROR && m_stream.avail_in == 0;
        if (isCutShort && m_format == Format::Zlib && m_dataLeft >= 0)
            return isCheckPrefix() ? Z_OK : Z_DATA_ERROR;
        return isCutShort ? Z_BUF_ERROR : m_status;
    }

private:
    /// One call of inflate; false when the output would outgrow the limit.
    bool step(QByteArray &output, int limit)
    {
        std::array<char, kChunkSize> chunk;
        m_stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
        m_stream.avail_out = kChunkSize;
        // It stops at each block's end, so that the end of the last one is seen.
        m_status = inflate(&m_stream, Z_BLOCK);
        if ((m_stream.data_type & (kLastBlock | kBlockBoundary)) == (kLastBlock | kBlockBoundary))
            m_dataLeft = int(m_stream.avail_in);
        const int produced = kChunkSize - int(m_stream.avail_out);
        if (produced > limit - output.size())
            return false;
        output.append(chunk.data(), produced);
        return true;
    }

    bool startsAnotherMember() const
    {
        const int at = m_input.size() - int(m_stream.avail_in);
        return m_input.mid(at, 2) == kGzipMagic;
    }

    /// The bytes after the deflate data, fewer than the whole check value, begin it.
    bool isCheckPrefix() const
    {
        const uLong adler = m_stream.adler;
        const char bytes[] = {char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler)};
        const QByteArray check(bytes, kCheckSize);
        return m_dataLeft < kCheckSize && check.startsWith(m_input.right(m_dataLeft));
    }

    const QByteArray &m_input;
    const Format m_format;
    z_stream m_stream{};
    int m_status = Z_OK;
    bool m_initialised = false;
    /// The input that was left when the deflate data ended; -1 until then.
    int m_dataLeft = -1;
};

int inflateInto(QByteArray &output, const QByteArray &input, Format format, int limit)
{
    return Inflation(input, format).run(output, limit);
}

} // namespace

std::optional<QByteArray> inflateDeflateBody(const QByteArray &body, int limit)
{
    if (body.isEmpty())
        return QByteArray();
    QByteArray output;
    int status = inflateInto(output, body, Format::Zlib, limit);
    if (status == Z_DATA_ERROR)
        status = inflateInto(output, kZlibHeader + body, Format::Zlib, limit);
    return status == Z_OK ? std::optional(output) : std::nullopt;
}

std::optional<QByteArray> inflateGzipBody(const QByteArray &body, int limit)
{
    if (body.isEmpty())
        return QByteArray();
    QByteArray output;
    const int status = inflateInto(output, body, Format::Gzip, limit);
    return status == Z_OK ? std::optional(output) : std::nullopt;
}
