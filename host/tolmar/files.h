#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace tolmar {

/// Whether a name from a page, a URL or an archive may be joined to a folder: it is not empty, "."
/// or "..", and holds neither kind of slash and no zero character.
bool isSinglePathElement(const QString &name);

/// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);

/// The JSON object in the file; empty when the file is missing or holds anything else.
QJsonObject readJsonFile(const QString &path);

/// Writes beside the target and renames, so that a failure or a crash leaves the old file.
[[nodiscard]] bool replaceFile(const QString &path, const QByteArray &bytes);

/// Creates the file if need be and leaves it to the user's eyes only. Done before it gets a secret;
/// a replacement inherits the mode.
[[nodiscard]] bool makePrivate(const QString &path);

} // namespace tolmar
