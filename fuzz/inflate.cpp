// The decoders of "deflate" and "gzip" bodies, held against a second decoder written here from the
// formats' descriptions (deflate, zlib and gzip), which shares no code with zlib.
//
// Input: a byte that picks the decoder (its lowest bit) and a smaller limit (the others), then the
// body.

#include "webbridge/inflate.h"
#include "support/fuzzing.h"

#include <zlib.h>

#include <array>
#include <vector>

namespace {

/// How a reading ends. Only a complete one gives its output. A zlib stream that needs a preset
/// dictionary cannot be read, and is not read as a raw one either.
enum class Ending { Complete, CutShort, Damaged, NeedsDictionary };

struct Stop
{
    Ending ending;
};

struct Reading
{
    Ending ending;
    QByteArray output;
};

class Bits
{
public:
    Bits(const QByteArray &bytes, int at)
        : m_bytes(bytes)
        , m_at(at)
    {}

    quint32 take(int count)
    {
        while (m_count < count) {
            if (m_at >= m_bytes.size())
                throw Stop{Ending::CutShort};
            m_buffer |= quint64(quint8(m_bytes[m_at++])) << m_count;
            m_count += 8;
        }
        const quint32 value = quint32(m_buffer & ((quint64(1) << count) - 1));
        m_buffer >>= count;
        m_count -= count;
        return value;
    }

    /// Drops the bits that are left of the current byte. Bytes are loaded only as they are needed,
    /// so fewer than eight are ever held.
    void toByteBoundary()
    {
        m_buffer = 0;
        m_count = 0;
    }

    quint8 byte()
    {
        if (m_at >= m_bytes.size())
            throw Stop{Ending::CutShort};
        return quint8(m_bytes[m_at++]);
    }

    int position() const { return m_at; }
    bool atEnd() const { return m_at >= m_bytes.size(); }

private:
    const QByteArray &m_bytes;
    int m_at;
    quint64 m_buffer = 0;
    int m_count = 0;
};

constexpr int kMaxCodeLength = 15;

/// A canonical Huffman code, decoded a bit at a time.
class Code
{
public:
    /// Over-subscribed lengths are refused, and so are incomplete ones, unless `partial` allows a
    /// code with a single one-bit code. A code without any is always allowed.
    static std::optional<Code> build(const std::vector<int> &lengths, bool partial = true)
    {
        Code code;
        for (const int length : lengths)
            ++code.m_counts[length];
        int left = 1;
        for (int length = 1; length <= kMaxCodeLength; ++length) {
            left = 2 * left - code.m_counts[length];
            if (left < 0)
                return std::nullopt;
            if (code.m_counts[length] > 0)
                code.m_longest = length;
        }
        const int used = int(lengths.size()) - code.m_counts[0];
        if (left > 0 && used > 0 && (!partial || code.m_longest != 1))
            return std::nullopt;
        code.m_empty = used == 0;
        for (int length = 1; length <= kMaxCodeLength; ++length) {
            for (int symbol = 0; symbol < int(lengths.size()); ++symbol) {
                if (lengths[symbol] == length)
                    code.m_symbols.push_back(symbol);
            }
        }
        return code;
    }

    bool isEmpty() const { return m_empty; }

    /// A bit pattern that no symbol has is damage as soon as it is longer than the longest code,
    /// which is one bit at least.
    int decode(Bits &bits) const
    {
        int first = 0;
        int index = 0;
        int code = 0;
        for (int length = 1; length <= std::max(m_longest, 1); ++length) {
            code |= int(bits.take(1));
            const int count = m_counts[length];
            if (code - first < count)
                return m_symbols[index + code - first];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        throw Stop{Ending::Damaged};
    }

private:
    std::array<int, kMaxCodeLength + 1> m_counts{};
    std::vector<int> m_symbols;
    int m_longest = 0;
    bool m_empty = false;
};

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int kEndOfBlock = 256;

class Inflater
{
public:
    Inflater(const QByteArray &bytes, int at)
        : m_bits(bytes, at)
    {}

    /// The blocks up to the last; then the position is at the byte after them.
    void run()
    {
        bool last = false;
        while (!last) {
            last = m_bits.take(1) == 1;
            switch (m_bits.take(2)) {
            case 0:
                storedBlock();
                break;
            case 1:
                fixedBlock();
                break;
            case 2:
                dynamicBlock();
                break;
            default:
                throw Stop{Ending::Damaged};
            }
        }
        m_bits.toByteBoundary();
    }

    Bits &bits() { return m_bits; }
    QByteArray output;

private:
    void storedBlock()
    {
        m_bits.toByteBoundary();
        const quint32 length = m_bits.take(16);
        if ((m_bits.take(16) ^ 0xffff) != length)
            throw Stop{Ending::Damaged};
        for (quint32 index = 0; index < length; ++index)
            output += char(m_bits.byte());
    }

    void fixedBlock()
    {
        std::vector<int> lengths(288, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
        // Distances 30 and 31 have codes, but are damage.
        codes(*Code::build(lengths), *Code::build(std::vector<int>(32, 5)));
    }

    void dynamicBlock()
    {
        const int literals = int(m_bits.take(5)) + 257;
        const int distances = int(m_bits.take(5)) + 1;
        const int codeLengths = int(m_bits.take(4)) + 4;
        if (literals > 286 || distances > 30)
            throw Stop{Ending::Damaged};
        constexpr std::array<int, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};
        std::vector<int> lengthLengths(19, 0);
        for (int index = 0; index < codeLengths; ++index)
            lengthLengths[kOrder[index]] = int(m_bits.take(3));
        const std::optional<Code> lengthCode = Code::build(lengthLengths, false);
        if (!lengthCode)
            throw Stop{Ending::Damaged};

        const std::vector<int> lengths = readLengths(*lengthCode, literals + distances);
        if (lengths[kEndOfBlock] == 0)
            throw Stop{Ending::Damaged};
        const auto literalCode = Code::build({lengths.begin(), lengths.begin() + literals});
        const auto distanceCode = Code::build({lengths.begin() + literals, lengths.end()});
        if (!literalCode || !distanceCode)
            throw Stop{Ending::Damaged};
        codes(*literalCode, *distanceCode);
    }

    /// zlib reads a code-length code without any code as one that gives 0 for each bit, which
    /// fails in the end for want of an end-of-block code.
    int lengthSymbol(const Code &lengthCode)
    {
        if (!lengthCode.isEmpty())
            return lengthCode.decode(m_bits);
        m_bits.take(1);
        return 0;
    }

    std::vector<int> readLengths(const Code &lengthCode, int count)
    {
        std::vector<int> lengths;
        while (int(lengths.size()) < count) {
            const int symbol = lengthSymbol(lengthCode);
            if (symbol < 16) {
                lengths.push_back(symbol);
                continue;
            }
            int repeated = 0;
            int times = 0;
            if (symbol == 16) {
                times = 3 + int(m_bits.take(2));
                if (lengths.empty())
                    throw Stop{Ending::Damaged};
                repeated = lengths.back();
            } else if (symbol == 17) {
                times = 3 + int(m_bits.take(3));
            } else {
                times = 11 + int(m_bits.take(7));
            }
            if (int(lengths.size()) + times > count)
                throw Stop{Ending::Damaged};
            lengths.insert(lengths.end(), times, repeated);
        }
        return lengths;
    }

    void codes(const Code &literalCode, const Code &distanceCode)
    {
        for (;;) {
            const int symbol = literalCode.decode(m_bits);
            if (symbol < kEndOfBlock) {
                output += char(symbol);
                continue;
            }
            if (symbol == kEndOfBlock)
                return;
            if (symbol - 257 >= int(kLengthBase.size()))
                throw Stop{Ending::Damaged};
            const int length =
                kLengthBase[symbol - 257] + int(m_bits.take(kLengthExtra[symbol - 257]));
            const int code = distanceCode.decode(m_bits);
            if (code >= int(kDistanceBase.size()))
                throw Stop{Ending::Damaged};
            const int distance = kDistanceBase[code] + int(m_bits.take(kDistanceExtra[code]));
            if (distance > output.size())
                throw Stop{Ending::Damaged};
            for (int index = 0; index < length; ++index)
                output += output[output.size() - distance];
        }
    }

    Bits m_bits;
};

quint32 bigEndian(Bits &bits, int size)
{
    quint32 value = 0;
    for (int index = 0; index < size; ++index)
        value = (value << 8) | bits.byte();
    return value;
}

quint32 littleEndian(Bits &bits, int size)
{
    quint32 value = 0;
    for (int index = 0; index < size; ++index)
        value |= quint32(bits.byte()) << (8 * index);
    return value;
}

quint32 adler32Of(const QByteArray &bytes)
{
    constexpr quint32 kBase = 65521;
    quint32 low = 1;
    quint32 high = 0;
    for (const char byte : bytes) {
        low = (low + quint8(byte)) % kBase;
        high = (high + low) % kBase;
    }
    return (high << 16) | low;
}

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

Reading finish(Inflater &inflater, const Stop &stop)
{
    return {stop.ending, inflater.output};
}

/// The check value after the deflate data may be left out, or cut, but what there is of it must
/// agree.
void readCheckValue(Bits &bits, const QByteArray &output)
{
    const quint32 check = adler32Of(output);
    for (int shift = 24; shift >= 0 && !bits.atEnd(); shift -= 8) {
        if (bits.byte() != quint8(check >> shift))
            throw Stop{Ending::Damaged};
    }
}

/// A zlib stream: two bytes of header, no preset dictionary, a 32 KiB window at most.
Reading readZlib(const QByteArray &bytes)
{
    Inflater inflater(bytes, 0);
    try {
        Bits &bits = inflater.bits();
        const quint32 header = bigEndian(bits, 2);
        const quint32 method = header >> 8;
        if (header % 31 != 0 || (method & 0x0f) != 8 || (method >> 4) > 7)
            throw Stop{Ending::Damaged};
        if ((header & 0x20) != 0) {
            bigEndian(bits, 4); // the dictionary's check value
            throw Stop{Ending::NeedsDictionary};
        }
        inflater.run();
        readCheckValue(bits, inflater.output);
        return {Ending::Complete, inflater.output};
    } catch (const Stop &stop) {
        return finish(inflater, stop);
    }
}

/// A raw stream has no header, and may have the zlib check value after it.
Reading readRaw(const QByteArray &bytes)
{
    Inflater inflater(bytes, 0);
    try {
        inflater.run();
        readCheckValue(inflater.bits(), inflater.output);
        return {Ending::Complete, inflater.output};
    } catch (const Stop &stop) {
        return finish(inflater, stop);
    }
}

void skipHeaderText(Bits &bits)
{
    while (bits.byte() != 0) {
    }
}

/// One member, from `at`; then `at` is at the byte after it.
Reading readGzipMember(const QByteArray &bytes, int &at)
{
    enum Flag { Text = 1, HeaderCrc = 2, Extra = 4, Name = 8, Comment = 16, Reserved = 0xe0 };
    Inflater inflater(bytes, at);
    try {
        Bits &bits = inflater.bits();
        if (bigEndian(bits, 2) != 0x1f8b)
            throw Stop{Ending::Damaged};
        const quint8 method = bits.byte();
        const quint8 flags = bits.byte();
        if (method != 8 || (flags & Reserved))
            throw Stop{Ending::Damaged};
        littleEndian(bits, 4); // the time
        littleEndian(bits, 2); // the extra flags and the system
        if (flags & Extra) {
            for (quint32 length = littleEndian(bits, 2); length > 0; --length)
                bits.byte();
        }
        if (flags & Name)
            skipHeaderText(bits);
        if (flags & Comment)
            skipHeaderText(bits);
        const int headerEnd = bits.position();
        if ((flags & HeaderCrc)
            && littleEndian(bits, 2) != (crc32Of(bytes.mid(at, headerEnd - at)) & 0xffff))
            throw Stop{Ending::Damaged};
        inflater.run();
        if (littleEndian(bits, 4) != crc32Of(inflater.output)
            || littleEndian(bits, 4) != quint32(inflater.output.size()))
            throw Stop{Ending::Damaged};
        at = bits.position();
        return {Ending::Complete, inflater.output};
    } catch (const Stop &stop) {
        return finish(inflater, stop);
    }
}

/// Members follow each other for as long as the next bytes begin one; any others are ignored.
Reading readGzip(const QByteArray &bytes)
{
    Reading whole{Ending::Complete, {}};
    int at = 0;
    do {
        const Reading member = readGzipMember(bytes, at);
        if (member.ending != Ending::Complete)
            return member;
        whole.output += member.output;
    } while (bytes.mid(at, 2) == "\x1f\x8b");
    return whole;
}

/// What the body should decode to, if anything.
std::optional<QByteArray> expected(const Reading &reading)
{
    if (reading.ending != Ending::Complete)
        return std::nullopt;
    return reading.output;
}

/// An empty body is empty, whatever its encoding.
std::optional<QByteArray> expectedDeflate(const QByteArray &body)
{
    if (body.isEmpty())
        return QByteArray();
    const Reading asZlib = readZlib(body);
    return asZlib.ending == Ending::Damaged ? expected(readRaw(body)) : expected(asZlib);
}

std::optional<QByteArray> expectedGzip(const QByteArray &body)
{
    if (body.isEmpty())
        return QByteArray();
    return expected(readGzip(body));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    const quint8 choice = input.takeByte();
    const bool isGzip = (choice & 1) != 0;
    const QByteArray body = input.rest();
    const auto decode = [&](int limit) {
        return isGzip ? inflateGzipBody(body, limit) : inflateDeflateBody(body, limit);
    };

    const std::optional<QByteArray> output = decode(kLargestBody);
    FUZZ_CHECK(output == (isGzip ? expectedGzip(body) : expectedDeflate(body)));

    // A limit refuses what is larger than it, and nothing else changes.
    constexpr int kLimitStep = 97;
    const int limit = (choice >> 1) * kLimitStep;
    const std::optional<QByteArray> limited = decode(limit);
    FUZZ_CHECK(!limited || limited == output);
    FUZZ_CHECK(!output || output->size() <= limit || !limited);
    return 0;
}
