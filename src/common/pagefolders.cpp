#include "pagefolders.h"

#include "orx/dirs.h"
#include "orx/documents.h"
#include "orx/settings.h"
#include "tolmar/files.h"

#include <QDir>
#include <QMimeDatabase>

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

/// Whether the folder is the home folder or holds it, as spelled or where its links lead: a pick of
/// "/home" is no more a pick of everything inside home than a pick of home itself is.
bool holdsHome(const QString &folder)
{
    return orx::dirs::isInsideAsSpelledOrResolved(QDir::homePath(), folder);
}

/// A folder that may anchor what a page names: an absolute folder of the user's that the host
/// allows downloads in, or the default template folder. Nothing else of the profile.
bool isFitAnchor(const QString &folder)
{
    if (!QDir::isAbsolutePath(folder) || orx::dirs::forbidsDownloadsIn(folder) || holdsHome(folder))
        return false;
    if (orx::dirs::isInsideAsSpelledAndResolved(folder, orx::dirs::downloadTemplates()))
        return true;
    return !orx::dirs::isInsideAsSpelledOrResolved(folder, orx::dirs::profile());
}

/// The folders in which, and below which, a page may have files written: the stored template
/// folders are not among them, so that neither page can pass on a folder that nobody picked.
QStringList anchors()
{
    return QStringList{orx::dirs::downloadTemplates()} + chosenFolders();
}

QString writableFolderAmong(const QString &folder, const QStringList &folders)
{
    const QString clean = QDir::cleanPath(folder);
    if (!isFitAnchor(clean))
        return {};
    const bool isChosen = std::any_of(folders.begin(), folders.end(), [&](const QString &anchor) {
        return orx::dirs::isInsideAsSpelledAndResolved(clean, anchor) && isFitAnchor(anchor);
    });
    return isChosen ? clean : QString();
}

bool hasSuffixOfKind(const QString &name, FileKind kind)
{
    const QString suffix = QFileInfo(name).suffix();
    switch (kind) {
    case FileKind::Template:
        return orx::documents::editorFor(suffix) != orx::documents::Editor::None;
    case FileKind::Picture:
        return !suffix.isEmpty()
               && QMimeDatabase()
                      .mimeTypeForFile(name, QMimeDatabase::MatchExtension)
                      .name()
                      .startsWith("image/");
    case FileKind::Icon:
        return QStringList{"ico", "png", "svg", "xpm"}.contains(suffix, Qt::CaseInsensitive);
    }
    return false;
}

} // namespace

QString templateFolderKey(const QString &prefix)
{
    return QString("qlxhomeoptions/%1TemplateDownPath").arg(prefix);
}

bool isNameOfKind(const QString &name, FileKind kind)
{
    return tolmar::isSinglePathElement(name) && !name.startsWith('.')
           && hasSuffixOfKind(name, kind);
}

QString writableFolder(const QString &folder)
{
    return writableFolderAmong(folder, anchors());
}

QString writableFolder(const QString &folder, const QString &prefix)
{
    const QString own = templateFolder(prefix);
    return writableFolderAmong(folder, own.isEmpty() ? anchors() : anchors() << own);
}

QString templateFolder(const QString &prefix)
{
    const QString stored = orx::KCommonSettings().value(templateFolderKey(prefix)).toString();
    if (stored.isEmpty())
        return {};
    if (QString usable = writableFolder(stored); !usable.isEmpty())
        return usable;
    const QString clean = QDir::cleanPath(stored);
    return isFitAnchor(clean) ? clean : QString();
}

QString writableFile(const QString &path, FileKind kind)
{
    const QString clean = QDir::cleanPath(path);
    if (!isNameOfKind(path.mid(path.lastIndexOf('/') + 1), kind))
        return {};
    const bool isChosen =
        orx::KCommonSettings().value(kChosenFilesKey).toStringList().contains(clean);
    if (isChosen && isFitAnchor(QFileInfo(clean).path()))
        return clean;
    const int slash = clean.lastIndexOf('/');
    if (slash < 0 || writableFolder(slash == 0 ? "/" : clean.left(slash)).isEmpty())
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
