#include "folders.h"

#include "common/kbexilutils.h"

#include <QDir>

bool isDirWritable(const QString &folder)
{
    if (QDir::isRelativePath(folder) || !QDir().mkpath(folder))
        return false;

    QFile probe(folder + "/homepage.template");
    if (probe.exists())
        return probe.open(QIODevice::ReadWrite);
    if (!probe.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return false;
    probe.remove();
    return true;
}

quint64 getDiskFreeSpace(const QString &folder)
{
    return QFileInfo(folder).isDir() ? KBexilUtils::getVolumeFreeBytes(folder).value_or(0) : 0;
}

QString toNativeSeparatorsPath(const QString &path)
{
    return QDir::toNativeSeparators(path).replace(QString(2, QDir::separator()), QDir::separator());
}

QString withDoubledBackslashes(QString path)
{
    return path.replace("\\", "\\\\");
}
