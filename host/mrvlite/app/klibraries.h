#pragma once

#include <QLibrary>

/// The libraries that were loaded by plug-in name. They stay loaded until the process ends.
class KLibraries : public QObject
{
public:
    /// Null once the application has shut down.
    static KLibraries *getInstance();

    /// Loads the module `fileName` from `folder`, which is relative to the frameworks folder.
    bool loadPluginByDllName(const QString &fileName, const QString &pluginName,
                             const QString &folder);

    /// Null unless the plug-in was loaded.
    QLibrary *item(const QString &pluginName) const;
};
