/*
 * Keeps the store pages' settings and the folder that templates are downloaded to, one per prefix.
 * A folder is judged both when change stores it and when path reads it back, so a stored value is
 * never taken on trust. savePath builds on path and judges the template's own subfolder as well.
 */
#include "pagesettings.h"

#include "common/pagefolders.h"
#include "orx/dirs.h"
#include "savepaths.h"
#include "webbridge/pagevalues.h"

using pagefolders::templateFolderKey;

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
    KxBexilPageSettings settings;
    return !key.isEmpty() && pagevalues::store(settings, key, value);
}

QDir TemplateDownDir::defaultDir()
{
    QDir folder(orx::dirs::downloadTemplates());
    folder.mkpath(folder.path());
    return folder;
}

QString TemplateDownDir::path(const QString &defaultPath, const QString &prefix)
{
    // A folder stored by hand, or by an earlier version, is judged again each time.
    const QString usable = pagefolders::templateFolder(prefix);
    // An empty `usable` is no directory, so a refused folder and a deleted one both end at the
    // default.
    return QFileInfo(usable).isDir() ? usable : defaultPath;
}

QString TemplateDownDir::path(const QString &prefix)
{
    return path(defaultDir().path(), prefix);
}

QString TemplateDownDir::savePath(const QString &prefix, const QString &url,
                                  const QString &fileName)
{
    const QFileInfo file(templateSavePath(path(prefix), url, fileName));
    // What is judged is the file's own folder, such as FOLDER/tpl for FOLDER/tpl/NAME.docx, and
    // the result is built from the folder that writableFolder returns.
    const QString folder =
        file.filePath().isEmpty() ? QString() : pagefolders::writableFolder(file.path(), prefix);
    return folder.isEmpty() ? QString() : folder + '/' + file.fileName();
}

bool TemplateDownDir::setPath(const QString &path, const QString &prefix)
{
    return orx::KCommonSettings().store(templateFolderKey(prefix), path);
}

FolderChange TemplateDownDir::change(const QString &folder, const QString &prefix)
{
    // A relative path would be wherever the shell happened to start.
    if (QDir::isRelativePath(folder))
        return FolderChange::NotWritable;
    const QString usable = pagefolders::writableFolder(folder);
    if (usable.isEmpty())
        return FolderChange::Forbidden;
    // The write test comes first, so a folder that fails it leaves the earlier setting in place.
    if (!isDirWritable(usable) || !setPath(usable, prefix))
        return FolderChange::NotWritable;
    return FolderChange::Stored;
}
