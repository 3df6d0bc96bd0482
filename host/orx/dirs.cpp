#include "dirs.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>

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

} // namespace orx::dirs
