#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <optional>

namespace tolmar {

/// Parses as QJsonDocument::fromJson does, except that a text in which an object names a key twice
/// is refused: an empty document, QJsonParseError::IllegalValue, and the offset of the repeated
/// key. Qt 5.15 loses the memory of the earlier value when it is an object or an array, so every
/// text from a page, a file or a server is parsed here. The check is one pass over the text, in
/// memory that Qt's own nesting limit bounds.
QJsonDocument parseJson(const QByteArray &text, QJsonParseError *error = nullptr);

/// Where the JSON text begins (after a leading byte order mark), when it is an object or an array
/// with something in it, valid by the JSON grammar (RFC 8259) in UTF-8 and nested no deeper than Qt
/// allows, as a page's own parser reads it. Nothing otherwise. One pass that builds no values, in
/// memory of the nesting's depth. An object may name a key twice, the last one counting, and a
/// number may pass a double's range, both of which Qt's parser refuses.
std::optional<int> filledJsonContainer(const QByteArray &text);

/// Appends the UTF-8 text as a JSON string, quotes included, unless `out` would then hold more than
/// `limit` characters: false then, and `out` stays as it was. It counts first and writes once, and
/// knows a text far too long before it converts it.
bool appendJsonString(QString &out, const QByteArray &utf8, int limit);

} // namespace tolmar
