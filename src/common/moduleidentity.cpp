/*
 * Embeds the add-on's version table and answers questions about the file that holds it. The name,
 * folder and version all derive from GetSelfModulePath, and the version is read back from the file
 * through CFileVersionInfo.
 */
#include "moduleidentity.h"

#include "fileversioninfo.h"
#include "orx/pluginconfig.h"
#include "os/modules.h"
#include "os/versiontable.h"

#include <QFileInfo>

// The translation value has to match the folder in the other keys, because CFileVersionInfo builds
// its lookup keys from it.
OS_VERSION_TABLE("\\VarFileInfo\\Translation=040904b0\n"
                 "\\StringFileInfo\\040904b0\\FileDescription=Store pages of the home shell\n"
                 "\\StringFileInfo\\040904b0\\FileVersion=" KBEXIL_FILE_VERSION "\n"
                 "\\StringFileInfo\\040904b0\\InternalName=kbexilpage\n"
                 "\\StringFileInfo\\040904b0\\OriginalFilename=kbexilpage.so\n"
                 "\\StringFileInfo\\040904b0\\ProductName=Halix\n"
                 "\\StringFileInfo\\040904b0\\ProductVersion=" KBEXIL_FILE_VERSION "\n");

QString GetSelfModulePath()
{
    return os::modulePathOf(versionTable);
}

QString GetSelfModuleName()
{
    const QFileInfo file(GetSelfModulePath().toLower());
    return file.fileName().remove('.' + file.suffix());
}

QString GetSelfModuleDir()
{
    const QString path = GetSelfModulePath();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QString GetSelfModuleVersion()
{
    const QString path = GetSelfModulePath();
    // The check matters: CFileVersionInfo takes a null path for the running program and would
    // report the host's version as the add-on's.
    return path.isEmpty() ? QString() : bexil::base::CFileVersionInfo(path).GetFileVersion();
}

QString GetPluginPath(const QString &name)
{
    return orx::pluginconfig::getPluginPath(name);
}
