#include "pluginload.h"

#include "mrvlite/app/kpluginmanager.h"
#include "orx/pluginconfig.h"
#include "tolmar/files.h"

#include <QFile>
#include <QTimer>

namespace {

/// Such a plug-in needs no entry in the plug-in list, and there is nothing to load for it.
bool isShippedWithSuite(const QString &name)
{
    return tolmar::isSinglePathElement(name)
           && QFile::exists(orx::pluginconfig::getPluginPath(name) + '/'
                            + orx::getLibFileName(name));
}

} // namespace

PluginLoad::PluginLoad(const QString &name, Completion completion, Progress progress,
                       QObject *parent)
    : QObject(parent)
    , m_completion(std::move(completion))
    , m_progress(std::move(progress))
{
    QTimer::singleShot(0, this, [this, name] { start(name); });
}

void PluginLoad::start(const QString &name)
{
    KPlugin *plugin = KPluginManager::getInstance()->getPlugin(name);
    if (!plugin) {
        finish(isShippedWithSuite(name));
        return;
    }
    if (const KPlugin::State state = plugin->startLoad(); state != KPlugin::State::Loading) {
        finish(state == KPlugin::State::Loaded);
        return;
    }
    connect(plugin, &KPlugin::loadSuccess, this, [this] { finish(true); });
    connect(plugin, &KPlugin::loadFailed, this, [this] { finish(false); });
    connect(plugin, &KPlugin::loadProgress, this, [this](qint64 total, qint64 done) {
        if (m_progress)
            m_progress(double(done) / double(total));
    });
}

void PluginLoad::finish(bool loaded)
{
    // A plug-in that has failed may be started again before this object is gone.
    m_progress = nullptr;
    deleteLater();
    if (const Completion completion = std::exchange(m_completion, nullptr))
        completion(loaded);
}
