#pragma once

#include <QString>

/// The name without any of \ / : * ? " < > |
QString withoutForbiddenCharacters(QString name);

/// A percent sign that starts no escape stays as it is; the text ends at a zero character.
QString percentDecoded(QString text);

/// "FOLDER/tpl/NAME.docx" for a decoded address that ends in "/tpl.docx"; a name that has the
/// suffix already does not get it again. Empty when the name is not that of a plain file, so the
/// path always lies inside the folder.
QString templateSavePath(const QString &folder, const QString &url, const QString &fileName);

struct NumberedPaths
{
    /// Empty when even the unnumbered name is free.
    QString newestExisting;
    QString nextFree;
};

/// Tries "a.docx", "a(1).docx", "a(2).docx" and so on in the path's folder until one is free. What
/// lies between the name's first and last point is dropped.
NumberedPaths findNumberedPaths(const QString &path);
