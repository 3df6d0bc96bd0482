/*
 * Declares logging calls that need no object, one for each level, taking a tag and a text.
 */
#pragma once

#include <QString>

/// Safe on any thread.
class KxLoggerLite
{
public:
    static void writeInfo(const QString &tag, const QString &text);
    static void writeWarning(const QString &tag, const QString &text);
    static void writeError(const QString &tag, const QString &text);
};
