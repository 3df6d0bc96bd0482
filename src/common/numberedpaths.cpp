/*
 * Splits file names and builds numbered variants to find a free one.
 */
#include "numberedpaths.h"

#include <QFileInfo>

QString fileExtension(const QString &fileName)
{
    const int point = fileName.lastIndexOf('.');
    return point < 0 || fileName.endsWith('.') ? QString() : fileName.mid(point);
}

QString fileBaseName(const QString &fileName)
{
    // Without a point indexOf gives -1, and left(-1) returns the whole name.
    return fileName.left(fileName.indexOf('.'));
}

QString numberedPath(const QString &path, int number)
{
    const QFileInfo file(path);
    const QString stem = file.absolutePath() + '/' + fileBaseName(file.fileName());
    const QString extension = fileExtension(file.fileName());
    return number == 0 ? stem + extension
                       : QString("%1(%2)%3").arg(stem, QString::number(number), extension);
}

NumberedPaths findNumberedPaths(const QString &path)
{
    NumberedPaths paths{{}, numberedPath(path, 0)};
    // With "a.docx" and "a(1).docx" present, this ends with "a(1).docx" as newest and "a(2).docx"
    // as free. The first gap stops it, so a lone "a(3).docx" goes unnoticed.
    for (int number = 1; QFileInfo::exists(paths.nextFree); ++number) {
        paths.newestExisting = paths.nextFree;
        paths.nextFree = numberedPath(path, number);
    }
    return paths;
}
