/*
 * Static helpers between the add-on and its host: they post events, look up service addresses,
 * hash files, keep module settings, and query plug-ins and apps. The domain, plug-in and app
 * lookups fetch the host's manager anew at each call, and a missing manager becomes a null, empty
 * or false result that callers have to expect. A plug-in's library is sought among the loaded
 * modules first, then through its plug-in object, then in the add-on folder. Settings calls share
 * moduleSettings, which picks the store.
 */
#include "kbexilutils.h"

#include "apprunreport.h"
#include "mrvlite/app/kcoreapplication.h"
#include "mrvlite/net/runningmd5.h"
#include "orx/dirs.h"
#include "orx/pluginconfig.h"
#include "orx/settings.h"
#include "os/modules.h"
#include "tolmar/accessmanager.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <sys/statvfs.h>

namespace {

constexpr char kRelayMarker[] = "ababab_kbexil_kbx_all_event_efefef";
// In bytes: 5 << 20 is 5,242,880, and a file of exactly this size still counts as small.
constexpr qint64 kSmallFileLimit = 5 << 20;

const KDomainMgr *domainMgr()
{
    KCoreApplication *app = KCoreApplication::instance();
    return app ? app->getDomainMgr() : nullptr;
}

const KAppObject *findApp(const QString &appId)
{
    const KAppMgr *manager = KAppMgr::getInstance();
    return manager ? manager->getApp(appId) : nullptr;
}

QString addonFolder(const QString &name)
{
    return QString("%1/addons/%2").arg(orx::dirs::frameworks(), name);
}

/// The folder of the plug-in's library; empty when it has none.
QString pluginLibraryFolder(const QString &name)
{
    // The order goes from the file really in use to the one merely expected. The second step calls
    // load() on the plug-in, so asking for the folder can bring a plug-in into the process.
    if (const QString loaded = os::loadedModulePath(name); !loaded.isEmpty())
        return QFileInfo(loaded).path();
    KPlugin *plugin = KBexilUtils::findPlugin(name);
    if (plugin && plugin->load() == KPlugin::State::Loaded)
        return plugin->localPath();
    QString path;
    return KBexilUtils::getAddonDllPath(name, path) ? QFileInfo(path).path() : QString();
}

std::unique_ptr<orx::KIniSettings> moduleSettings(const QString &module, bool ownIniFile)
{
    if (ownIniFile) {
        return std::make_unique<orx::KIniSettings>(
            QString("%1/%2/%3").arg(orx::dirs::officeData(), module, "common.ini"));
    }
    auto settings = std::make_unique<orx::KPluginsSettings>();
    // The group stays open in the returned object, so callers pass the bare key and reach only
    // this module's entries.
    settings->beginGroup(module);
    return settings;
}

} // namespace

// The parameters are a copy, so the entries added here do not show up at the caller.
void KBexilUtils::reportEvent(const QString &name, KEventParams params)
{
    if (params.value("component").isEmpty())
        params.insert("component", componentName());
    KBxInfoC::instance()->postGeneralEvent(name, params);

    // The relayed copy goes out second, under a fixed event name. It keeps all parameters,
    // "component" and the marker included, and carries the real name in "sub_event_id", which the
    // first post lacks.
    if (params.value(kRelayMarker) == "1") {
        params.insert("sub_event_id", name);
        KBxInfoC::instance()->postGeneralEvent("bexil_commonality_data_bexilsvr", params);
    }
}

QString KBexilUtils::componentName()
{
    return QCoreApplication::applicationName().toLower();
}

// Splits devices in two halves by the last byte of an MD5: 0x7f is a hit, 0x80 is not. Without the
// date a device id stays in its half; with it the draw is repeated each local calendar day.
bool KBexilUtils::isHitABBucket(bool withDate)
{
    QString seed = KBxInfoCDetail::getHdid();
    if (withDate)
        seed += QDate::currentDate().toString("yyyy-MM-dd");
    // The cast is needed where char is signed: there a byte from 0x80 up would be negative and
    // pass as below 128, making every device a hit.
    return quint8(QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5).back()) < 128;
}

QString KBexilUtils::getServiceUrl(const QString &key)
{
    const KDomainMgr *domains = domainMgr();
    if (!domains)
        return {};
    // Built once, by the first call that finds a domain manager, whatever its key, and then kept
    // for the life of the process; other keys are asked anew each time. The null check has to stay
    // above it.
    static const QString clientMallUrl =
        domains->getDomainUrl("bexilapiqlx") + "/proxy/client-mall";
    return key == "client-mall" ? clientMallUrl : domains->getDomainUrl(key);
}

QString KBexilUtils::getCookieDomain(const QString &url)
{
    const QString domain = mrvlite::getDomainFromUrl(url);
    if (!domain.isEmpty())
        return domain;
    // Reached when no domain can be taken from the text, such as a bare cookie domain: ".a.b"
    // becomes "a.b". Only one leading point is removed.
    return url.startsWith('.') ? url.mid(1) : url;
}

bool KBexilUtils::isPartnerHost(const QString &url)
{
    const KDomainMgr *domains = domainMgr();
    return domains && domains->isTrustedOrigin(QUrl(url));
}

QString KBexilUtils::getFileMd5(const QString &path)
{
    constexpr qint64 kPieceSize = qint64(1) << 20;
    QFile file(path);
    // A device or a pipe may never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // Reading the next piece while the one before is hashed.
    RunningMd5 hash;
    while (!file.atEnd()) {
        const QByteArray piece = file.read(kPieceSize);
        // Nothing read before the end of the file means a read error. The hash is finished but its
        // result dropped, so that the sum of a partial file is never taken for the whole file's.
        if (piece.isEmpty()) {
            hash.finish();
            return {};
        }
        hash.add(piece);
    }
    return hash.finish();
}

bool KBexilUtils::getSmallFileMd5(const QString &path, QString &md5)
{
    // QFileInfo gives size 0 for a missing file, so that passes the limit too: the result is then
    // true and `md5` empty. True says only that the file was not too large.
    if (QFileInfo(path).size() > kSmallFileLimit)
        return false;
    md5 = getFileMd5(path);
    return true;
}

bool KBexilUtils::authorizePath(const QString &path)
{
    return GetAccessManager()->authorize(path);
}

std::optional<quint64> KBexilUtils::getVolumeFreeBytes(const QString &path)
{
    // Unlike QStorageInfo this needs no mount table, which a chroot may not have.
    struct statvfs volume = {};
    if (path.isEmpty() || statvfs(QFile::encodeName(path).constData(), &volume) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 bytes give 4,096,000. Widening before the multiplication keeps it in 64 bits.
    return quint64(volume.f_bavail) * volume.f_frsize;
}

QString KBexilUtils::getLocalStorageDbPath(const QString &name)
{
    const QString folder = orx::dirs::officeData() + '/' + (name.isEmpty() ? "KBexilCommon" : name);
    // The outcome is not checked, so the path comes back even when the folder could not be
    // created; opening the database then shows it.
    QDir().mkpath(folder);
    return folder + "/localstorage.db";
}

QString KBexilUtils::getCommonIniValue(const QString &module, const QString &key, bool fromIni)
{
    return moduleSettings(module, fromIni)->value(key).toString();
}

bool KBexilUtils::setCommonIniValue(const QString &module, const QString &key, const QString &value,
                                    bool toIni)
{
    return moduleSettings(module, toIni)->store(key, value);
}

QVariantMap KBexilUtils::getScreenInfo(const QWidget *widget)
{
    // Child widgets usually have no native window of their own, so the search climbs to the
    // nearest ancestor that has one.
    while (widget && !widget->windowHandle())
        widget = widget->parentWidget();
    const QScreen *screen = widget ? widget->windowHandle()->screen() : nullptr;
    if (!screen)
        return {};
    // "dpi" is a scale factor relative to 96, not a dot count: 120 dots per inch give 1.25.
    return {{"dpi", screen->logicalDotsPerInch() / 96.0},
            {"width", screen->availableGeometry().width()},
            {"height", screen->availableGeometry().height()}};
}

KPlugin *KBexilUtils::findPlugin(const QString &name)
{
    const KPluginManager *manager = KPluginManager::getInstance();
    return manager ? manager->getPlugin(name) : nullptr;
}

bool KBexilUtils::isPluginConfigured(const QString &name)
{
    QString path;
    return findPlugin(name) || getAddonDllPath(name, path);
}

bool KBexilUtils::isAddonFolderExist(const QString &name)
{
    return QFile::exists(addonFolder(name));
}

bool KBexilUtils::getAddonDllPath(const QString &name, QString &path)
{
    // Set before the check, since callers may want the expected location even when the library is
    // absent.
    path = addonFolder(name) + '/' + orx::getLibFileName(name);
    return QFile::exists(path);
}

bool KBexilUtils::isPluginCfgFlagSet(const QString &name, const QString &key,
                                     const QString &iniFile)
{
    const QString folder = pluginLibraryFolder(name);
    // Without the empty check an unknown plug-in would have its INI file looked up in the root
    // folder.
    return !folder.isEmpty() && orx::KIniSettings(folder + '/' + iniFile).value(key) == "1";
}

bool KBexilUtils::runApp(const QString &appId, const QSharedPointer<KAppContext> &context)
{
    const KAppMgr *manager = KAppMgr::getInstance();
    if (KAppRunner *runner = manager ? manager->getAppRunner() : nullptr)
        return runner->run(appId, context);
    // Only a missing runner is reported here, and only with a context, which supplies the
    // parameters and the source; without one the call just returns false.
    if (context) {
        reportAppRun(context->params, appId, "KBexilUtils::runApp",
                     appRunResultText(AppManagerIsNull), context->source);
    }
    return false;
}

bool KBexilUtils::checkAppLoaded(const QString &appId)
{
    const KAppObject *app = findApp(appId);
    return app && app->isLoaded();
}

QVariant KBexilUtils::getAppVariant(const QString &appId, const QString &key)
{
    const KAppObject *app = findApp(appId);
    // An unknown app gives an invalid variant, which getAppString turns into an empty text.
    return app ? app->property(key) : QVariant();
}

QString KBexilUtils::getAppString(const QString &appId, const QString &key)
{
    return getAppVariant(appId, key).toString();
}

QString KBexilUtils::getLoadedAppString(const QString &appId, const QString &key)
{
    return checkAppLoaded(appId) ? getAppString(appId, key) : QString();
}
