#include "dirs.h"

#include "settings.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace orx::dirs {
namespace {

struct Roots
{
    QString profile;
    QString frameworks;
};

Roots &roots()
{
    static Roots roots;
    return roots;
}

QString settings()
{
    return profile() + "/settings";
}

bool makeWritableFolder(const QString &path)
{
    return QDir().mkpath(path) && QTemporaryFile(path + "/probe").open();
}

/// Follows the links in the part of the path that exists, after dropping "." and "..": a caller
/// writes to the clean path.
QString resolved(const QString &path)
{
    std::error_code error;
    return QString::fromStdString(
        std::filesystem::weakly_canonical(QDir::cleanPath(path).toStdString(), error).string());
}

/// Both paths absolute and in one form, spelled or resolved.
bool startsWithFolder(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && (path + '/').startsWith(folder + '/');
}

/// The folder given by an environment variable, or its default below the home folder.
QString xdgHome(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QDir::homePath() + fallback;
}

QStringList xdgList(const char *variable)
{
    return qEnvironmentVariable(variable).split(':', Qt::SkipEmptyParts);
}

/// The suite's own code and keys, which no download may reach.
QStringList suiteFolders()
{
    return {settings(), frameworks() + "/addons", frameworks() + "/bin", frameworks() + "/lib"};
}

/// What the user's session reads, runs or keeps on its own: the start-up folders lie among them.
QStringList sessionFolders()
{
    return QStringList{
               xdgHome("XDG_CONFIG_HOME", "/.config"), xdgHome("XDG_DATA_HOME", "/.local/share"),
               xdgHome("XDG_STATE_HOME", "/.local/state"), xdgHome("XDG_CACHE_HOME", "/.cache"),
               qEnvironmentVariable("XDG_RUNTIME_DIR")}
           + xdgList("XDG_CONFIG_DIRS") + xdgList("XDG_DATA_DIRS");
}

const QStringList kSystemFolders{"/bin",   "/boot",   "/dev", "/etc",  "/lib", "/lib32",
                                 "/lib64", "/libx32", "/opt", "/proc", "/run", "/sbin",
                                 "/snap",  "/srv",    "/sys", "/usr",  "/var"};
/// Where several distributions mount the user's removable disks.
constexpr char kRemovableDisks[] = "/run/media";

bool hasHiddenElement(const QString &path)
{
    return path.contains("/.");
}

/// For one form of an absolute path, spelled or resolved, with the folders in the same form.
bool isForbidden(const QString &path, const std::function<QString(const QString &)> &form)
{
    const auto under = [&](const QString &folder) { return startsWithFolder(path, form(folder)); };
    const auto underAny = [&](const QStringList &folders) {
        return std::any_of(folders.begin(), folders.end(), under);
    };
    if (underAny(suiteFolders()))
        return true;
    if (under(profile()))
        return false;
    const QString home = form(QDir::homePath());
    if (path == home || hasHiddenElement(path) || underAny(sessionFolders()))
        return true;
    if (startsWithFolder(path, home) || under(kRemovableDisks))
        return false;
    return path == "/" || underAny(kSystemFolders);
}

} // namespace

bool init(const QString &profileDir, const QString &frameworksDir)
{
    roots() = {QDir(profileDir).absolutePath(), QDir(frameworksDir).absolutePath()};
    const QStringList folders{profile(),    settings(), officeHome(),
                              officeData(), appData(),  downloadTemplates()};
    return std::all_of(folders.begin(), folders.end(), makeWritableFolder);
}

QString profile()
{
    return roots().profile;
}

QString officeHome()
{
    return profile() + "/home";
}

QString officeData()
{
    return profile() + "/data";
}

QString downloadTemplates()
{
    return profile() + "/templates";
}

QString appData()
{
    return profile() + "/appdata";
}

QString vendorHome()
{
    return appData() + "/Orvane";
}

QString addonData()
{
    static const QString product = kcc::flushRead("PluginPlatformProductName/value").toString();
    return QString("%1/%2/addons/data/win-x64")
        .arg(vendorHome(), product.isEmpty() ? "qlx" : product);
}

QString frameworks()
{
    return roots().frameworks;
}

QString compactLaunchExePath()
{
    return frameworks() + "/bin/halix";
}

QString settingsFile(const QString &name)
{
    return settings() + '/' + name;
}

bool forbidsDownloadsIn(const QString &path)
{
    if (QDir::isRelativePath(path))
        return true;
    const auto spelled = [](const QString &folder) { return QDir::cleanPath(folder); };
    return isForbidden(spelled(path), spelled) || isForbidden(resolved(path), resolved);
}

bool isInsideAsSpelledAndResolved(const QString &path, const QString &folder)
{
    return QDir::isAbsolutePath(path)
           && startsWithFolder(QDir::cleanPath(path), QDir::cleanPath(folder))
           && startsWithFolder(resolved(path), resolved(folder));
}

bool isInsideAsSpelledOrResolved(const QString &path, const QString &folder)
{
    return QDir::isAbsolutePath(path)
           && (startsWithFolder(QDir::cleanPath(path), QDir::cleanPath(folder))
               || startsWithFolder(resolved(path), resolved(folder)));
}

} // namespace orx::dirs
