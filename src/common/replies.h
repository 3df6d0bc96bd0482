#pragma once

#include <QVariantMap>

// The reply object that most JS methods share.

/// {"callstatus": "ok", "result": result}
QVariantMap okReply(const QVariant &result);

/// {"callstatus": "error", "errormsg": message}
QVariantMap errorReply(const QString &message);
