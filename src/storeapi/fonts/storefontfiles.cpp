/*
 * Lists the font files of the user's font folder once, after filling that folder from the legacy
 * one if it does not exist yet. The map is a static variable handed out by a changeable reference,
 * so a caller that empties it, as SystemFontCache does, empties it for later callers too.
 */
#include "storefontfiles.h"

#include "orx/dirs.h"

#include <QDir>

#include <algorithm>

namespace {

/// Replaces nothing, and stops at the first failure.
bool copyFolderRecursively(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isDir())
        return QFile::copy(source, target);
    // mkdir fails for a folder that exists, which keeps the copy from being merged into one.
    if (!QDir().mkdir(target))
        return false;
    const QStringList names = QDir(source).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    return std::all_of(names.begin(), names.end(), [&](const QString &name) {
        return copyFolderRecursively(source + '/' + name, target + '/' + name);
    });
}

QMap<QString, QString> loadStoreFonts()
{
    const QString folder = orx::dirs::vendorHome() + "/studio6/bexilFonts";
    const QString legacyFolder = orx::dirs::vendorHome() + "/studio6/fonts";
    if (!QFileInfo::exists(folder) && QFileInfo(legacyFolder).isDir())
        copyFolderRecursively(legacyFolder, folder);

    const QFileInfoList files = QDir(folder).entryInfoList(
        {"*.fon", "*.fnt", "*.ttf", "*.ttc", "*.fot", "*.otf", "*.mmm", "*.pfb", "*.pfm"},
        QDir::Files, QDir::Unsorted);
    QMap<QString, QString> paths;
    for (const QFileInfo &file : files) {
        // Of "A.ttf" and "A.otf" the first one listed wins, and the listing is unsorted, so
        // nothing may rely on which.
        if (!paths.contains(file.completeBaseName()))
            paths.insert(file.completeBaseName(), file.absoluteFilePath());
    }
    return paths;
}

} // namespace

QMap<QString, QString> &storeFontFiles()
{
    static QMap<QString, QString> files = loadStoreFonts();
    return files;
}
