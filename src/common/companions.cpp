#include "companions.h"

#include "mrvlite/app/kpluginmanager.h"
#include "mrvlite/util/kbxinfoc.h"
#include "mrvlite/util/kxloggerlite.h"
#include "orx/pluginconfig.h"
#include "os/modules.h"

#include <QDir>
#include <QLibrary>
#include <QMutex>

#include <cerrno>

namespace {

struct Companion
{
    const char *name;
    const char *loadTag;
    const char *pluginTag;
};

constexpr Companion kStoreCore{"kbexilcorelite", "KBexilCoreLite", "KBexilCoreLite"};
constexpr Companion kBaseServices{"kbexilbase", "KBexilBase", "KBexilResBaseLib"};

void reportLoadFailure(const Companion &companion, const QString &code, const QString &description)
{
    KBxInfoC::instance()->postGeneralEvent("bexilcore_load", {{"result", "fail"},
                                                              {"error_code", code},
                                                              {"error_desc", description},
                                                              {"type", companion.name}});
    KxLoggerLite::writeInfo(companion.loadTag,
                            QString("load dll failed %1, %2").arg(code, description));
}

QFunctionPointer loadExport(const Companion &companion, const char *exportName)
{
    const QString path = GetModulePath(companion.name);
    if (!QFile::exists(path)) {
        reportLoadFailure(companion, {}, QString("path not exist %1").arg(path));
        return nullptr;
    }
    QLibrary library(path);
    if (!library.load()) {
        // The dynamic loader has only a text for its failures.
        const int code = QFileInfo(path).isReadable() ? ENOEXEC : EACCES;
        reportLoadFailure(companion, QString::number(code), library.errorString() + path);
        return nullptr;
    }
    return library.resolve(exportName);
}

void loadPlugin(const Companion &companion)
{
    const KPluginManager *manager = KPluginManager::getInstance();
    if (!manager)
        return;
    if (KPlugin *plugin = manager->getPlugin(companion.name)) {
        // On the plug-in's own thread.
        QMetaObject::invokeMethod(plugin, [plugin] { plugin->load(); });
        return;
    }
    KxLoggerLite::writeInfo(companion.pluginTag,
                            QString("no plugin:[%1] configred").arg(companion.name));
}

/// Returns the value that `cached` has afterwards, which only this function may read and write.
QFunctionPointer resolve(const Companion &companion, const char *exportName,
                         QFunctionPointer &cached)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (cached)
        return cached;
    const QFunctionPointer function = cached = loadExport(companion, exportName);
    lock.unlock();
    loadPlugin(companion);
    return function;
}

template<typename Service>
Service *callGetter(QFunctionPointer getter)
{
    return getter ? reinterpret_cast<Service *(*)()>(getter)() : nullptr;
}

template<typename Service>
Service *baseService(const char *exportName)
{
    static QFunctionPointer cached = nullptr;
    return callGetter<Service>(resolveBaseLibFunction(exportName, cached));
}

} // namespace

QString GetModulePath(const QString &moduleName)
{
    const QString loaded = os::loadedModulePath(moduleName);
    if (!loaded.isEmpty())
        return loaded;
    return QDir(kpluginconfig::getPluginPath(moduleName))
        .absoluteFilePath(orx::getLibFileName(moduleName));
}

IKBexilCoreLite *getBexilCoreLite()
{
    static QFunctionPointer cached = nullptr;
    return callGetter<IKBexilCoreLite>(resolve(kStoreCore, "GetIKBexilCoreLite", cached));
}

IKBexilAccountService *getBexilAccountService()
{
    IKBexilCoreLite *core = getBexilCoreLite();
    return core ? core->accountService() : nullptr;
}

QFunctionPointer resolveBaseLibFunction(const char *exportName, QFunctionPointer &target)
{
    return resolve(kBaseServices, exportName, target);
}

IBexilUserInfo *getBexilUserInfo()
{
    return baseService<IBexilUserInfo>("GetBexilUserInfo");
}

IBexilNetWork *getBexilNetWork()
{
    return baseService<IBexilNetWork>("GetBexilNetWork");
}

IBexilBase *getBexilBase()
{
    return baseService<IBexilBase>("GetBexilBase");
}
