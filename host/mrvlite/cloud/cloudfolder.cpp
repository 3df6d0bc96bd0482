#include "cloudfolder.h"

#include "mrvlite/app/kaccount.h"
#include "orx/dirs.h"
#include "tolmar/files.h"

#include <QFileInfo>

#include <algorithm>

namespace {

/// Also by where its links lead.
bool isInCloudFolder(const QString &path)
{
    return QFileInfo::exists(path) && orx::dirs::isInsideAsSpelledAndResolved(path, cloudFolder());
}

} // namespace

QString cloudFolder()
{
    return orx::dirs::profile() + "/cloud";
}

QString cloudEntryPath(const QString &relativePath)
{
    const QStringList names = relativePath.split('/');
    if (!std::all_of(names.begin(), names.end(), tolmar::isSinglePathElement))
        return {};
    const QString path = cloudFolder() + '/' + relativePath;
    return isInCloudFolder(path) ? path : QString();
}

QString cloudFilePath(const QString &fileId)
{
    const KAccount *account = KAccount::instance();
    if (!account || account->userId().isEmpty())
        return {};
    const QString path = cloudEntryPath(fileId);
    return QFileInfo(path).isFile() ? path : QString();
}

bool checkIsCloudFile(const QString &path)
{
    return isInCloudFolder(QFileInfo(path).absolutePath());
}
