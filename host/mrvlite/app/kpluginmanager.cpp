#include "kpluginmanager.h"

#include "kcoreapplication.h"
#include "orx/dirs.h"
#include "orx/journal.h"
#include "orx/pluginconfig.h"
#include "tolmar/files.h"

#include <QDir>

KPlugin::KPlugin(QString name, QVariantMap properties)
    : m_name(std::move(name))
    , m_properties(std::move(properties))
{
    connect(&m_stepTimer, &QTimer::timeout, this, &KPlugin::loadNextFile);
}

QString KPlugin::localPath() const
{
    const QString path = m_properties.value("path").toString();
    return path.isEmpty() ? orx::pluginconfig::getPluginPath(m_name)
                          : QDir(orx::dirs::profile()).absoluteFilePath(path);
}

QVariant KPlugin::getProp(const QString &key) const
{
    return key == "name" ? m_name : m_properties.value(key);
}

bool KPlugin::getLocalAttr(Attribute &attribute) const
{
    if (m_state == State::Loaded)
        attribute.featureList = getProp("featureList").toString();
    return m_state == State::Loaded;
}

KPlugin::State KPlugin::state() const
{
    return m_state;
}

KPlugin::State KPlugin::startLoad()
{
    if (m_state == State::Loading || m_state == State::Loaded)
        return m_state;
    const QDir folder(localPath());
    if (!folder.exists()) {
        finishLoad(State::Failed);
        return State::Failed;
    }

    // System entries include the links that lead nowhere.
    m_files = folder.entryList(QDir::Files | QDir::System);
    m_loadedFiles = 0;
    m_stepTimer.start();
    return m_state = State::Loading;
}

KPlugin::State KPlugin::load()
{
    startLoad();
    while (m_state == State::Loading)
        loadNextFile();
    return m_state;
}

void KPlugin::loadNextFile()
{
    if (m_loadedFiles == m_files.size())
        finishLoad(State::Loaded);
    else if (QFileInfo(localPath(), m_files.at(m_loadedFiles)).isReadable())
        emit loadProgress(m_files.size(), ++m_loadedFiles);
    else
        finishLoad(State::Failed);
}

void KPlugin::finishLoad(State state)
{
    m_stepTimer.stop();
    m_state = state;
    orx::journal::action("loadPlugin", {{"name", m_name}, {"loaded", state == State::Loaded}});
    if (state == State::Loaded)
        emit loadSuccess();
    else
        emit loadFailed();
}

KPluginManager *KPluginManager::getInstance()
{
    KCoreApplication *app = KCoreApplication::instance();
    return app ? app->getPluginMgr() : nullptr;
}

void KPluginManager::loadList()
{
    const QVariantMap list =
        tolmar::readJsonFile(orx::dirs::settingsFile("pluginlist.json")).toVariantMap();
    m_plugins.clear();
    for (auto it = list.begin(); it != list.end(); ++it)
        m_plugins.insert(it.key(), std::make_shared<KPlugin>(it.key(), it.value().toMap()));
}

KPlugin *KPluginManager::getPlugin(const QString &name) const
{
    return m_plugins.value(name).get();
}

bool kpluginconfig::hasPlugin(const QString &name, QString &folder)
{
    const KPluginManager *manager = KPluginManager::getInstance();
    const KPlugin *plugin = manager ? manager->getPlugin(name) : nullptr;
    if (plugin)
        folder = plugin->localPath();
    return plugin;
}

QString kpluginconfig::getPluginPath(const QString &name)
{
    QString folder;
    return hasPlugin(name, folder) ? folder : orx::pluginconfig::getPluginPath(name);
}
