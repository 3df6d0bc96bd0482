#pragma once

#include "folders.h"
#include "orx/settings.h"

#include <QDir>

/// The store pages' group of the plug-in settings.
class KxBexilPageSettings : public orx::KPluginsSettings
{
public:
    KxBexilPageSettings();
};

QString getPageSetting(const QString &key, const QString &defaultValue);
/// A page's value, within the bounds of pagevalues::store. False when the key is empty, the key or
/// the value is beyond those bounds, or the settings cannot be written.
bool setPageSetting(const QString &key, const QString &value);

/// Where downloaded templates go. Each kind of page keeps a folder of its own under its prefix; the
/// store page's prefix is empty.
class TemplateDownDir
{
public:
    TemplateDownDir() = delete;

    /// The suite's template download folder, created when it is missing.
    static QDir defaultDir();

    /// The stored folder (pagefolders::templateFolder); `defaultPath` when none is stored, it does
    /// not exist or a page may not write there.
    static QString path(const QString &defaultPath, const QString &prefix);
    /// As above, with the suite's folder as the default.
    static QString path(const QString &prefix);
    /// Where a template of this address and name goes for the page of this prefix: its
    /// templateSavePath below path(prefix), when the folder that it names passes
    /// pagefolders::writableFolder for that page, as spelled and where its links lead. Empty when
    /// refused.
    static QString savePath(const QString &prefix, const QString &url, const QString &fileName);
    /// Does not test the folder. False when the settings cannot be written.
    static bool setPath(const QString &path, const QString &prefix);
    /// What setTemplateDownDir does on both kinds of page: stores the folder that a page names when
    /// pagefolders::writableFolder allows it and it exists or can be created and takes a file.
    static FolderChange change(const QString &folder, const QString &prefix);
};
