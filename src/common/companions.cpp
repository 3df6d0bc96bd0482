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

std::optional<LoadFailure> loadLibrary(const QString &path)
{
    if (!QFile::exists(path))
        return LoadFailure{{}, QString("path not exist %1").arg(path)};
    QLibrary library(path);
    if (library.load())
        return std::nullopt;
    // The dynamic loader has only a text for its failures.
    const int code = QFileInfo(path).isReadable() ? ENOEXEC : EACCES;
    return LoadFailure{QString::number(code), library.errorString() + path};
}

QFunctionPointer loadExport(const Companion &companion, const char *exportName)
{
    const QString path = GetModulePath(companion.name);
    const bool failed = loadCompanion(companion.name, path, companion.loadTag).has_value();
    return failed ? nullptr : QLibrary::resolve(path, exportName);
}

void loadPlugin(const Companion &companion)
{
    if (KPluginManager::getInstance() && !loadListedPlugin(companion.name)) {
        KxLoggerLite::writeInfo(companion.pluginTag,
                                QString("no plugin:[%1] configred").arg(companion.name));
    }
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

std::optional<LoadFailure> loadCompanion(const QString &name, const QString &path,
                                         const QString &logTag)
{
    std::optional<LoadFailure> failure = loadLibrary(path);
    if (failure) {
        KBxInfoC::instance()->postGeneralEvent("bexilcore_load",
                                               {{"result", "fail"},
                                                {"error_code", failure->code},
                                                {"error_desc", failure->description},
                                                {"type", name}});
        KxLoggerLite::writeInfo(
            logTag, QString("load dll failed %1, %2").arg(failure->code, failure->description));
    }
    return failure;
}

bool loadListedPlugin(const QString &name)
{
    const KPluginManager *manager = KPluginManager::getInstance();
    KPlugin *plugin = manager ? manager->getPlugin(name) : nullptr;
    // On the plug-in's own thread.
    if (plugin)
        QMetaObject::invokeMethod(plugin, [plugin] { plugin->load(); });
    return plugin;
}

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

IBexilBatchDownload *getBexilBatchDownload()
{
    return baseService<IBexilBatchDownload>("GetBexilBatchDownload");
}

IBexilNetWork *getBexilNetWork()
{
    return baseService<IBexilNetWork>("GetBexilNetWork");
}

IBexilBase *getBexilBase()
{
    return baseService<IBexilBase>("GetBexilBase");
}
