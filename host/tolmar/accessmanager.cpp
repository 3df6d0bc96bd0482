#include "accessmanager.h"

#include <QFileInfo>

#include <climits>

bool KAccessManager::authorize(const QString &path) const
{
    if (!path.startsWith('/') || path.size() >= PATH_MAX)
        return false;
    QFileInfo entry(path);
    if (entry.exists())
        return entry.isReadable();
    while (!entry.exists())
        entry.setFile(entry.path());
    return entry.isDir() && entry.isWritable();
}

const KAccessManager *GetAccessManager()
{
    static const KAccessManager manager;
    return &manager;
}
