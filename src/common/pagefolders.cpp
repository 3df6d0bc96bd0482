#include "pagefolders.h"

#include "orx/dirs.h"
#include "orx/settings.h"
#include "tolmar/files.h"

#include <QDir>

#include <algorithm>

namespace pagefolders {
namespace {

constexpr char kChosenFoldersKey[] = "qlxhomeoptions/UserChosenFolders";
constexpr char kChosenFilesKey[] = "qlxhomeoptions/UserChosenFiles";
/// The newest picks are kept; an older folder goes on being used while a page has it stored.
constexpr int kMaxChoices = 32;

QStringList chosenFolders()
{
    return orx::KCommonSettings().value(kChosenFoldersKey).toStringList();
}

void rememberChoice(const char *key, const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return;
    QStringList choices = orx::KCommonSettings().value(key).toStringList();
    const QString clean = QDir::cleanPath(path);
    choices.removeAll(clean);
    choices.prepend(clean);
    std::ignore = orx::KCommonSettings().store(key, QVariant(choices.mid(0, kMaxChoices)));
}

/// A folder that may anchor what a page names: an absolute folder of the user's that the host
/// allows downloads in, or the default template folder. Nothing else of the profile.
bool isFitAnchor(const QString &folder)
{
    if (!QDir::isAbsolutePath(folder) || orx::dirs::forbidsDownloadsIn(folder))
        return false;
    if (orx::dirs::isInsideAsSpelledAndResolved(folder, orx::dirs::downloadTemplates()))
        return true;
    return !orx::dirs::isInsideAsSpelledOrResolved(folder, orx::dirs::profile());
}

/// The folders in which, and below which, a page may have files written.
QStringList anchors()
{
    QStringList folders{orx::dirs::downloadTemplates()};
    const orx::KCommonSettings settings;
    for (const char *prefix : {kStoreFolderPrefix, kLibraryFolderPrefix}) {
        if (const QString stored = settings.value(templateFolderKey(prefix)).toString();
            !stored.isEmpty())
            folders.append(QDir::cleanPath(stored));
    }
    folders += chosenFolders();
    return folders;
}

} // namespace

QString templateFolderKey(const QString &prefix)
{
    return QString("qlxhomeoptions/%1TemplateDownPath").arg(prefix);
}

QString writableFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (!isFitAnchor(clean))
        return {};
    const QStringList folders = anchors();
    const bool isChosen = std::any_of(folders.begin(), folders.end(), [&](const QString &anchor) {
        return orx::dirs::isInsideAsSpelledAndResolved(clean, anchor) && isFitAnchor(anchor);
    });
    return isChosen ? clean : QString();
}

QString writableFile(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const int slash = clean.lastIndexOf('/');
    const bool isChosen =
        orx::KCommonSettings().value(kChosenFilesKey).toStringList().contains(clean);
    if (isChosen && isFitAnchor(QFileInfo(clean).path()))
        return clean;
    const bool isNamed =
        slash >= 0 && tolmar::isSinglePathElement(path.mid(path.lastIndexOf('/') + 1));
    if (!isNamed || writableFolder(slash == 0 ? "/" : clean.left(slash)).isEmpty())
        return {};
    return clean;
}

void rememberUserChoice(const QString &folder)
{
    rememberChoice(kChosenFoldersKey, folder);
}

void rememberUserFileChoice(const QString &path)
{
    rememberChoice(kChosenFilesKey, path);
}

} // namespace pagefolders
