#include "dirs.h"

#include "settings.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>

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

/// Follows the links in the part of the path that exists.
QString resolved(const QString &path)
{
    std::error_code error;
    return QString::fromStdString(
        std::filesystem::weakly_canonical(path.toStdString(), error).string());
}

/// By its spelling or by where it leads, since an installation may be made of links.
bool isInside(const QString &path, const QString &folder)
{
    return (QDir::cleanPath(path) + '/').startsWith(folder + '/')
           || (resolved(path) + '/').startsWith(resolved(folder) + '/');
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

bool inBlackDownloadDir(const QString &path)
{
    const QStringList folders{settings(), frameworks() + "/addons", frameworks() + "/bin",
                              frameworks() + "/lib"};
    return std::any_of(folders.begin(), folders.end(),
                       [&path](const QString &folder) { return isInside(path, folder); });
}

} // namespace orx::dirs
