#pragma once

#include <QMap>
#include <QString>

/// The paths of the files in the user's font folder, by their names without the last suffix. When
/// that folder is missing, it is first copied from where earlier versions kept it.
///
/// The folder is read once in a process. It is not the one into which pages install fonts.
QMap<QString, QString> &storeFontFiles();
