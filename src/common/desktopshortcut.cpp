#include "desktopshortcut.h"

#include "kbexilutils.h"
#include "mrvlite/util/kdesktopshortcut.h"
#include "orx/dirs.h"
#include "tolmar/files.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Each of these two gives an error text, or an empty one.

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

bool writeShortcut(const DesktopShortcutInfo &info, const QString &iconPath, QString &error)
{
    const QString launcher = orx::dirs::compactLaunchExePath();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return KDesktopShortcut::createDesktopShortCut(
        {launcher, info.arguments, QFileInfo(launcher).absolutePath(), iconPath, info.description},
        QString("%1/%2.lnk").arg(desktop, info.name), error);
}

} // namespace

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

bool KBexilUtils::deleteDesktopShortCut(const QString &name, QString &error)
{
    if (KDesktopShortcut::deleteDesktopShortcut(name))
        return true;
    error = "error, remove failed";
    return false;
}

QString KBexilUtils::iconCacheDir()
{
    const QString folder = orx::dirs::officeData() + "/bexilcommon/icon";
    QDir().mkpath(folder);
    return folder;
}
