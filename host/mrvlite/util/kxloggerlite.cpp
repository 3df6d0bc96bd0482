/*
 * Passes each message to the journal with its tag, the method called deciding the level, which
 * travels as a plain word.
 */
#include "kxloggerlite.h"

#include "orx/journal.h"

void KxLoggerLite::writeInfo(const QString &tag, const QString &text)
{
    orx::journal::log(tag, "info", text);
}

void KxLoggerLite::writeWarning(const QString &tag, const QString &text)
{
    orx::journal::log(tag, "warning", text);
}

void KxLoggerLite::writeError(const QString &tag, const QString &text)
{
    orx::journal::log(tag, "error", text);
}
