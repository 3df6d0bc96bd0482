#pragma once

#include <QVariantMap>

// The reply object that most JS methods share.

/// {"callstatus": "ok", "result": result}
QVariantMap okReply(const QVariant &result);

/// {"callstatus": "error", "errormsg": message}
QVariantMap errorReply(const QString &message);

/// "1" or "0", as the methods that test for a file answer.
QString flagText(bool flag);

/// {"callstatus": "error", "message": message}
QVariantMap errorMessageReply(const QString &message);
