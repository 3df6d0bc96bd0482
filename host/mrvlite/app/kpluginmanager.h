#pragma once

#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <memory>

/// A plug-in of the plug-in list. Lives on the GUI thread.
class KPlugin : public QObject
{
    Q_OBJECT

public:
    enum class State { NotLoaded = 0, Failed = 1, Loading = 2, Loaded = 3 };

    KPlugin(QString name, QVariantMap properties);

    /// The entry's "path", or else the folder in which the suite would have installed it.
    QString localPath() const;

    State state() const;
    /// The state after the call.
    State load();

private:
    QString m_name;
    QVariantMap m_properties;
    State m_state = State::NotLoaded;
};

/// The plug-ins of "settings/pluginlist.json" ({"NAME": {properties}}). The list is read before any
/// other thread runs, so any thread may look a plug-in up.
class KPluginManager
{
public:
    /// Null without a host application.
    static KPluginManager *getInstance();

    void loadList();

    /// Null for a plug-in that is not listed.
    KPlugin *getPlugin(const QString &name) const;

private:
    QHash<QString, std::shared_ptr<KPlugin>> m_plugins;
};

namespace kpluginconfig {

/// Whether the plug-in is listed; its folder is then written to `folder`.
bool hasPlugin(const QString &name, QString &folder);

/// The folder of a listed plug-in, or else the one in which the suite would have installed it.
QString getPluginPath(const QString &name);

} // namespace kpluginconfig
