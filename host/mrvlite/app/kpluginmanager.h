#pragma once

#include <QHash>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <memory>

/// What a loaded plug-in says about itself.
struct Attribute
{
    QString featureList;
};

/// A plug-in of the plug-in list. Its code is the suite's to run: here, to load it is to check that
/// each file of its folder can be read. Lives on the GUI thread.
class KPlugin : public QObject
{
    Q_OBJECT

public:
    enum class State { NotLoaded = 0, Failed = 1, Loading = 2, Loaded = 3 };

    KPlugin(QString name, QVariantMap properties);

    /// The entry's "path", or else the folder in which the suite would have installed it.
    QString localPath() const;

    /// A property of the entry, or "name".
    QVariant getProp(const QString &key) const;
    /// False, with the record untouched, unless the plug-in is loaded.
    bool getLocalAttr(Attribute &attribute) const;

    State state() const;
    /// The state after the call. When that is Loading, the signals follow from the event loop.
    State startLoad();
    /// Loads to the end, and gives the state then.
    State load();

signals:
    void loadProgress(qint64 total, qint64 done);
    void loadSuccess();
    void loadFailed();

private:
    void loadNextFile();
    void finishLoad(State state);

    QString m_name;
    QVariantMap m_properties;
    State m_state = State::NotLoaded;
    QStringList m_files;
    int m_loadedFiles = 0;
    QTimer m_stepTimer;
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
