#include "desktopshortcut.h"

#include "kbexilutils.h"
#include "mrvlite/net/kbexilresnetworksdk.h"
#include "mrvlite/util/kdesktopshortcut.h"
#include "orx/dirs.h"
#include "pagefolders.h"
#include "tolmar/files.h"
#include "writtenfiles.h"

#include <QDir>
#include <QPointer>
#include <QProcess>

#include <algorithm>

namespace {

// Each of these three gives an error text, or an empty one.

QString checkName(const QString &name)
{
    if (name.isEmpty())
        return "shortCutName empty";
    return tolmar::isSinglePathElement(name) ? QString() : "shortCutName invalid";
}

QString checkRecord(const DesktopShortcutInfo &info)
{
    return info.arguments.isEmpty() ? "argument empty" : checkName(info.name);
}

/// The icon cache, or a folder that a page may have the add-on write in; empty when refused.
QString iconFolder(const QString &named)
{
    const QString cache = KBexilUtils::iconCacheDir();
    if (named.isEmpty() || QDir::cleanPath(named) == cache)
        return cache;
    return pagefolders::writableFolder(named);
}

/// Settles where a downloaded icon goes, and creates the last level of its folder. A file of that
/// name that is not the add-on's unchanged icon stays, and the icon gets a numbered name.
QString prepareIconPath(const QString &iconUrl, const DesktopShortcutInfo &info,
                        kbexilresnetwork::DownloadArgs &download)
{
    const QString name = info.iconFileName.isEmpty() ? iconUrl.section('/', -1) : info.iconFileName;
    if (!pagefolders::isNameOfKind(name, pagefolders::FileKind::Icon))
        return "saveIconName invalid";
    const QString folder = iconFolder(info.iconFolder);
    if (folder.isEmpty() || (!QDir(folder).exists() && !QDir().mkdir(folder)))
        return QString("errorPath=%1").arg(QDir::cleanPath(info.iconFolder));
    const writtenfiles::Target target = writtenfiles::replaceableTarget(folder + '/' + name);
    download.savePath = target.path;
    download.judged = target.judged;
    return {};
}

/// A launcher of that name that the add-on did not write, or that changed since, stays; the new
/// one is numbered beside it.
bool writeShortcut(const DesktopShortcutInfo &info, const QString &iconPath, QString &error)
{
    const QString launcher = orx::dirs::compactLaunchExePath();
    const writtenfiles::Target target =
        writtenfiles::replaceableTarget(KDesktopShortcut::desktopLauncherPath(info.name));
    if (!KDesktopShortcut::createDesktopShortCut({launcher, info.arguments,
                                                  QFileInfo(launcher).absolutePath(), iconPath,
                                                  info.description},
                                                 target.path, target.judged, error)) {
        return false;
    }
    writtenfiles::record(target.path, {});
    return true;
}

} // namespace

void KBexilUtils::createDesktopShortCut(QObject *context, const QString &iconUrl,
                                        const DesktopShortcutInfo &info,
                                        const ShortcutCompletion &completion)
{
    kbexilresnetwork::DownloadArgs download;
    download.urls.append(iconUrl);
    QString refusal = iconUrl.isEmpty() ? "iconUrl empty" : checkRecord(info);
    if (refusal.isEmpty())
        refusal = prepareIconPath(iconUrl, info, download);
    if (!refusal.isEmpty()) {
        completion(false, refusal);
        return;
    }

    const QPointer<QObject> guard(context);
    const auto onSuccess = [guard, completion, info,
                            iconPath = download.savePath](const QString &, const auto &success) {
        writtenfiles::record(success.savePath, success.md5);
        if (!guard)
            return;
        QString error =
            QFile::exists(iconPath) ? QString() : QString("%1 not exists").arg(iconPath);
        const bool created = error.isEmpty() && writeShortcut(info, iconPath, error);
        completion(created, error);
    };
    const auto onFail = [guard, completion](const QString &, const auto &failure) {
        if (guard)
            completion(false, failure.description);
    };
    KBexilResNetworkSDK::getInstance()->startDownload(download, onSuccess, {}, onFail);
}

bool KBexilUtils::createDesktopShortCutFromIcon(const DesktopShortcutInfo &info, QString &error)
{
    error = checkRecord(info);
    const QFileInfo icon(info.iconPath);
    if (error.isEmpty() && (!icon.isFile() || icon.suffix() != "ico"))
        error = "icon file error";
    return error.isEmpty() && writeShortcut(info, info.iconPath, error);
}

bool KBexilUtils::resolveDesktopShortCut(const QString &name, DesktopShortcutTarget &target)
{
    KDesktopShortcut::Link link;
    target.error = checkName(name);
    if (!target.error.isEmpty()
        || !KDesktopShortcut::resolveDesktopShortcut(name, link, target.error)) {
        return false;
    }
    target.target = link.target;
    target.arguments = link.arguments;
    target.iconPath = link.iconPath;
    return true;
}

bool KBexilUtils::hasDesktopShortcutStarting(const QString &arguments)
{
    const auto appOf = [](const QString &words) {
        const auto launch = KDesktopShortcut::parseAppLaunch(QProcess::splitCommand(words));
        return launch ? launch->appId : QString();
    };
    const QString appId = appOf(arguments);
    const QStringList existing = KDesktopShortcut::desktopLauncherArguments();
    return std::any_of(existing.begin(), existing.end(), [&](const QString &other) {
        return other == arguments || (!appId.isEmpty() && appOf(other) == appId);
    });
}

bool KBexilUtils::deleteDesktopShortCut(const QString &name, QString &error)
{
    // Only the add-on's own launcher, unchanged since it was written.
    const QString path = KDesktopShortcut::desktopLauncherPath(name);
    if (!path.isEmpty() && writtenfiles::unchanged(path)
        && KDesktopShortcut::deleteDesktopShortcut(name)) {
        return true;
    }
    error = "error, remove failed";
    return false;
}

QString KBexilUtils::iconCacheDir()
{
    const QString folder = iconCachePath();
    QDir().mkpath(folder);
    return folder;
}

QString KBexilUtils::iconCachePath()
{
    return orx::dirs::officeData() + "/bexilcommon/icon";
}
