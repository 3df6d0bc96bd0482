#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput and states what must hold
// for every input with FUZZ_CHECK, which stops the run with the input that broke it.

#define FUZZ_CHECK(condition) ((condition) ? void() : fuzz::fail(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] void fail(const char *condition, const char *file, int line);

/// The input as bytes, not copied; valid during the call.
QByteArray bytesOf(const uint8_t *data, std::size_t size);

/// A folder of the process's own that is removed when it ends.
QString scratchFolder();

/// Takes the input apart: a byte at the front, or the text up to the next separator.
class Input
{
public:
    explicit Input(const QByteArray &bytes)
        : m_bytes(bytes)
    {}

    /// 0 when the input is used up.
    quint8 takeByte();
    /// Up to the next 0xff byte, or to the end.
    QByteArray takePiece();
    QByteArray rest() const { return m_bytes.mid(m_at); }
    bool atEnd() const { return m_at >= m_bytes.size(); }

private:
    QByteArray m_bytes;
    int m_at = 0;
};

} // namespace fuzz
