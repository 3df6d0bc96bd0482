#pragma once

#include "mrvlite/net/knetworkaccessmanager.h"

#include <QByteArray>

#include <optional>

// The decoders of HTTP bodies. Each gives nothing for a body that is damaged, cut short or would
// grow beyond `limit` bytes. An empty body is empty.

/// The largest body that a page is given, as it arrives, once it is inflated, and as the text of
/// its answer.
inline constexpr int kLargestBody = mrvlite::kLargestPageBody;

/// A "deflate" body: a zlib stream, or a raw one without that wrapping. Its deflate data must end
/// with its last block; the check value after it may be left out, or cut, but what there is of it
/// must agree.
std::optional<QByteArray> inflateDeflateBody(const QByteArray &body, int limit = kLargestBody);

/// A "gzip" body: one member or more, each whole. Bytes after a member that do not begin another
/// one are ignored.
std::optional<QByteArray> inflateGzipBody(const QByteArray &body, int limit = kLargestBody);
