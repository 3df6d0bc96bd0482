#include "pagesettings.h"

#include "common/pagefolders.h"
#include "orx/dirs.h"

namespace {

QString templateFolderKey(const QString &prefix)
{
    return QString("qlxhomeoptions/%1TemplateDownPath").arg(prefix);
}

} // namespace

KxBexilPageSettings::KxBexilPageSettings()
{
    beginGroup("kbexilpage");
}

QString getPageSetting(const QString &key, const QString &defaultValue)
{
    return KxBexilPageSettings().value(key, defaultValue).toString();
}

bool setPageSetting(const QString &key, const QString &value)
{
    return !key.isEmpty() && KxBexilPageSettings().store(key, value);
}

QDir TemplateDownDir::defaultDir()
{
    QDir folder(orx::dirs::downloadTemplates());
    folder.mkpath(folder.path());
    return folder;
}

QString TemplateDownDir::path(const QString &defaultPath, const QString &prefix)
{
    // A folder stored by hand, or before the rules, is checked again.
    const QString stored = orx::KCommonSettings().value(templateFolderKey(prefix)).toString();
    return QFileInfo(stored).isDir() && pagefolders::mayWriteIn(stored) ? stored : defaultPath;
}

QString TemplateDownDir::path(const QString &prefix)
{
    return path(defaultDir().path(), prefix);
}

bool TemplateDownDir::setPath(const QString &path, const QString &prefix)
{
    return orx::KCommonSettings().store(templateFolderKey(prefix), path);
}
