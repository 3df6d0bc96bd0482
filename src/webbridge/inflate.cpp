#include "inflate.h"

#include <QScopeGuard>

#define ZLIB_CONST
#include <zlib.h>

#include <array>

namespace {

constexpr int kChunkSize = 40960;
constexpr int kZlibWindow = MAX_WBITS;
constexpr int kGzipWindow = MAX_WBITS + 16;
constexpr char kZlibHeader[] = "\x78\x01";

/// Z_OK, or zlib's error.
int inflateInto(QByteArray &output, const QByteArray &input, int windowBits, int limit)
{
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef *>(input.constData());
    stream.avail_in = input.size();
    if (const int status = inflateInit2(&stream, windowBits); status != Z_OK)
        return status;
    const auto cleanUp = qScopeGuard([&stream] { inflateEnd(&stream); });

    output.clear();
    std::array<char, kChunkSize> chunk;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
        stream.avail_out = kChunkSize;
        status = inflate(&stream, Z_NO_FLUSH);
        const int produced = kChunkSize - int(stream.avail_out);
        if (produced > limit - output.size())
            return Z_MEM_ERROR;
        output.append(chunk.data(), produced);
    }
    const bool ranOutOfInput = status == Z_BUF_ERROR && stream.avail_in == 0;
    return status == Z_STREAM_END || ranOutOfInput ? Z_OK : status;
}

} // namespace

std::optional<QByteArray> inflateDeflateBody(const QByteArray &body, int limit)
{
    QByteArray output;
    int status = inflateInto(output, body, kZlibWindow, limit);
    if (status == Z_DATA_ERROR)
        status = inflateInto(output, kZlibHeader + body, kZlibWindow, limit);
    return status == Z_OK ? std::optional(output) : std::nullopt;
}

std::optional<QByteArray> inflateGzipBody(const QByteArray &body, int limit)
{
    QByteArray output;
    const int status = inflateInto(output, body, kGzipWindow, limit);
    return status == Z_OK ? std::optional(output) : std::nullopt;
}
