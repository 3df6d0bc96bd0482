#include "pagefolders.h"

#include "kbexilutils.h"
#include "onlinefontfolder.h"
#include "orx/dirs.h"
#include "tolmar/files.h"

#include <QDir>

#include <algorithm>

namespace pagefolders {
namespace {

QStringList ownFolders()
{
    return {orx::dirs::downloadTemplates(), KBexilUtils::iconCachePath(), onlineFontFolder()};
}

} // namespace

bool mayWriteIn(const QString &folder)
{
    if (orx::dirs::inBlackDownloadDir(folder))
        return false;
    if (!orx::dirs::reaches(folder, orx::dirs::profile()))
        return true;
    const QStringList own = ownFolders();
    return std::any_of(own.begin(), own.end(), [&folder](const QString &ownFolder) {
        return orx::dirs::isInside(folder, ownFolder);
    });
}

bool mayWrite(const QString &path)
{
    const int slash = path.lastIndexOf('/');
    return QDir::isAbsolutePath(path) && tolmar::isSinglePathElement(path.mid(slash + 1))
           && mayWriteIn(slash == 0 ? "/" : path.left(slash));
}

} // namespace pagefolders
