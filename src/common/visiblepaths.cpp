#include "visiblepaths.h"

#include "pagefolders.h"
#include "writtenfiles.h"

#include <QDir>

namespace visiblepaths {

QString visiblePath(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    const QString clean = QDir::cleanPath(path);
    if (writtenfiles::unchanged(clean) || !pagefolders::writableFolder(clean).isEmpty())
        return clean;
    return {};
}

} // namespace visiblepaths
