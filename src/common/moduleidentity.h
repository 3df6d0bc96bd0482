#pragma once

#include <QString>

// Which file the add-on is. Safe on any thread; each text is empty when the path is unknown.

QString GetSelfModulePath();
/// The file name in lower case, without its suffix.
QString GetSelfModuleName();
QString GetSelfModuleDir();
/// Four dotted numbers, from the file's version table.
QString GetSelfModuleVersion();

/// The folder in which the suite installs a plug-in.
QString GetPluginPath(const QString &name);
