#pragma once

#include "mrvlite/util/kbxinfoc.h"

#include <QSharedPointer>
#include <QVariantMap>

#include <functional>
#include <optional>

class KAppContext;
class KPlugin;
class QWidget;
struct DesktopShortcutInfo;
struct DesktopShortcutTarget;

/// What every layer of the add-on needs from the host and the file system.
class KBexilUtils
{
public:
    KBexilUtils() = delete;

    /// Posts a telemetry event with its "component", and relays it when it carries the relay
    /// marker. Safe on any thread.
    static void reportEvent(const QString &name, KEventParams params);
    /// The application's name in lower case, as events carry it.
    static QString componentName();
    static bool isHitABBucket(bool withDate);

    // Addresses

    /// Empty when the host knows no domains.
    static QString getServiceUrl(const QString &key);
    static QString getCookieDomain(const QString &url);
    /// Whether the address is one that the bridge serves: the store's exact origin, or https on a
    /// partner host (KDomainMgr::isTrustedOrigin).
    static bool isPartnerHost(const QString &url);

    // Files and settings

    /// Lower-case hexadecimal; empty when the file cannot be read. Safe on any thread.
    static QString getFileMd5(const QString &path);
    /// False, with `md5` untouched, for a file of more than 5 MiB.
    static bool getSmallFileMd5(const QString &path, QString &md5);
    static bool authorizePath(const QString &path);
    /// The bytes that the user may still write on the volume that holds this existing path; none
    /// when the path does not exist or its volume cannot be asked.
    static std::optional<quint64> getVolumeFreeBytes(const QString &path);
    /// Creates the database's folder.
    static QString getLocalStorageDbPath(const QString &name);
    /// In the module's own "common.ini", or else in its group of the plug-in settings.
    static QString getCommonIniValue(const QString &module, const QString &key, bool fromIni);
    /// Writes the file at once; false when that cannot be done.
    [[nodiscard]] static bool setCommonIniValue(const QString &module, const QString &key,
                                                const QString &value, bool toIni);

    /// {"dpi", "width", "height"}; empty while no window holds the widget.
    static QVariantMap getScreenInfo(const QWidget *widget);

    // Desktop shortcuts: desktopshortcut.cpp

    using ShortcutCompletion = std::function<void(bool created, const QString &error)>;

    /// Downloads the icon first. The completion runs once, at once for a bad argument, unless the
    /// context object dies before.
    static void createDesktopShortCut(QObject *context, const QString &iconUrl,
                                      const DesktopShortcutInfo &info,
                                      const ShortcutCompletion &completion);
    /// With the record's icon path, which has to name an ".ico" file.
    static bool createDesktopShortCutFromIcon(const DesktopShortcutInfo &info, QString &error);
    static bool resolveDesktopShortCut(const QString &name, DesktopShortcutTarget &target);
    /// Whether one of our launchers on the desktop starts what the arguments start: the same app,
    /// whatever its name and source, or else these very arguments.
    static bool hasDesktopShortcutStarting(const QString &arguments);
    static bool deleteDesktopShortCut(const QString &name, QString &error);
    /// Where the icons of shortcuts are kept. Creates the folder.
    static QString iconCacheDir();
    /// The same path, without touching the disk.
    static QString iconCachePath();

    // Plug-ins

    /// Null for a plug-in that the host does not list.
    static KPlugin *findPlugin(const QString &name);
    static bool isPluginConfigured(const QString &name);
    static bool isAddonFolderExist(const QString &name);
    /// Whether the plug-in's library exists; `path` names it either way.
    static bool getAddonDllPath(const QString &name, QString &path);
    /// Whether the key is "1" in that INI file beside the plug-in's library.
    static bool isPluginCfgFlagSet(const QString &name, const QString &key, const QString &iniFile);

    // Apps

    /// Whether the app runner accepted the run.
    static bool runApp(const QString &appId, const QSharedPointer<KAppContext> &context);
    static bool checkAppLoaded(const QString &appId);
    static QVariant getAppVariant(const QString &appId, const QString &key);
    static QString getAppString(const QString &appId, const QString &key);
    /// Empty unless the app is loaded.
    static QString getLoadedAppString(const QString &appId, const QString &key);
};
