#pragma once

#include "common/numberedpaths.h"

#include <QString>

/// The name without any of \ / : * ? " < > |
QString withoutForbiddenCharacters(QString name);

/// A percent sign that starts no escape stays as it is; the text ends at a zero character.
QString percentDecoded(QString text);

/// "FOLDER/tpl/NAME.docx" for a decoded address that ends in "/tpl.docx"; a name that has the
/// suffix already does not get it again. Where the address names no such folder ("/.docx"), the
/// folder is named after the template ("FOLDER/NAME/NAME.docx"). Empty when the name is not that
/// of a template (pagefolders::isNameOfKind), so the path always lies inside the folder and is a
/// document's.
QString templateSavePath(const QString &folder, const QString &url, const QString &fileName);
