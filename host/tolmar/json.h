#pragma once

#include <QByteArray>
#include <QJsonDocument>

namespace tolmar {

/// Parses as QJsonDocument::fromJson does, except that a text in which an object names a key twice
/// is refused: an empty document, QJsonParseError::IllegalValue, and the offset of the repeated
/// key. Qt 5.15 loses the memory of the earlier value when it is an object or an array, so every
/// text from a page, a file or a server is parsed here. The check is one pass over the text, in
/// memory that Qt's own nesting limit bounds.
QJsonDocument parseJson(const QByteArray &text, QJsonParseError *error = nullptr);

} // namespace tolmar
