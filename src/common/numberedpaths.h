#pragma once

#include <QString>

/// From the file name's last point on; empty when nothing follows it.
QString fileExtension(const QString &fileName);

/// Up to the file name's first point.
QString fileBaseName(const QString &fileName);

struct NumberedPaths
{
    /// Empty when even the unnumbered name is free.
    QString newestExisting;
    QString nextFree;
};

/// Tries "a.docx", "a(1).docx", "a(2).docx" and so on in the path's folder until one is free. What
/// lies between the name's first and last point is dropped.
NumberedPaths findNumberedPaths(const QString &path);

/// "a(NUMBER).docx" for "FOLDER/a.b.docx", as findNumberedPaths numbers; the unnumbered name for 0.
QString numberedPath(const QString &path, int number);
