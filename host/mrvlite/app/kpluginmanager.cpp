#include "kpluginmanager.h"

#include "kcoreapplication.h"
#include "orx/dirs.h"
#include "orx/pluginconfig.h"
#include "tolmar/files.h"

#include <QDir>

KPlugin::KPlugin(QString name, QVariantMap properties)
    : m_name(std::move(name))
    , m_properties(std::move(properties))
{}

QString KPlugin::localPath() const
{
    const QString path = m_properties.value("path").toString();
    return path.isEmpty() ? orx::pluginconfig::getPluginPath(m_name)
                          : QDir(orx::dirs::profile()).absoluteFilePath(path);
}

KPlugin::State KPlugin::state() const
{
    return m_state;
}

KPlugin::State KPlugin::load()
{
    if (m_state != State::Loaded)
        m_state = QDir(localPath()).exists() ? State::Loaded : State::Failed;
    return m_state;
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
