#pragma once

#include "common/numberedpaths.h"

#include <QString>

/// The name without any of \ / : * ? " < > |
QString withoutForbiddenCharacters(QString name);

/// A percent sign that starts no escape stays as it is; the text ends at a zero character.
QString percentDecoded(QString text);

/// "FOLDER/tpl/NAME.docx" for a decoded address that ends in "/tpl.docx"; a name that has the
/// suffix already does not get it again. Empty when the name is not that of a plain file, so the
/// path always lies inside the folder.
QString templateSavePath(const QString &folder, const QString &url, const QString &fileName);
