#pragma once

#include <QByteArray>

#include <optional>

// The decoders of HTTP bodies. Each gives nothing for a body that is damaged or would grow beyond
// `limit` bytes. A stream that is merely cut short gives what it holds.

inline constexpr int kLargestInflatedBody = 128 * 1024 * 1024;

/// A "deflate" body: a zlib stream, or a raw one without that wrapping.
std::optional<QByteArray> inflateDeflateBody(const QByteArray &body,
                                             int limit = kLargestInflatedBody);

std::optional<QByteArray> inflateGzipBody(const QByteArray &body, int limit = kLargestInflatedBody);
