#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#define OS_VERSION_TABLE_SECTION ".versiontable"

/// Embeds a version table in the module: UTF-8 lines of the form "QUERY=VALUE". The query
/// "\VarFileInfo\Translation" lists eight hexadecimal digits (language, code page) for each string
/// table, separated by blanks; "\StringFileInfo\DIGITS\NAME" is one value of such a table.
#define OS_VERSION_TABLE(text)                                                                     \
    [[gnu::used, gnu::section(OS_VERSION_TABLE_SECTION)]] static const char versionTable[] = text

namespace os {

/// The version table in a module's file, which need not be loaded; empty when it has none.
QByteArray readVersionTable(const QString &path);

std::optional<QString> queryVersionTable(const QByteArray &table, const QString &query);

} // namespace os
