#pragma once

#include <QString>

/// What setting a template folder came to. Pages see the numbers.
enum class FolderChange { NoArguments = 0, Stored = 1, Forbidden = 2, NotWritable = 3 };

/// Whether the folder takes a file; creates it when it is missing. False for an empty or relative
/// path, which would mean wherever the shell happened to be started.
bool isDirWritable(const QString &folder);

/// The bytes that the user may still write on the folder's volume; 0 when there is no such folder.
quint64 getDiskFreeSpace(const QString &folder);

/// The form that the file explorer gets: native separators, each pair of them made one.
QString toNativeSeparatorsPath(const QString &path);

/// The form in which pages expect a folder that they may hand back.
QString withDoubledBackslashes(QString path);
