#pragma once

#include <QVariantMap>

// The reply objects that JS methods share. A method answers in one of these shapes, so that pages
// read the same keys wherever they call.

/// {"callstatus": "ok", "result": result}
QVariantMap okReply(const QVariant &result);

/// {"callstatus": "error", "errormsg": message}
QVariantMap errorReply(const QString &message);

/// {"callstatus": "ok"} and these fields
QVariantMap okReplyWith(QVariantMap fields);

/// {"callstatus": "ok"} or {"callstatus": "error"}
QVariantMap callStatusReply(bool ok);

/// {"callstatus": "error", "message": message}
QVariantMap errorMessageReply(const QString &message);

/// {"result": result, "message": message}
QVariantMap resultMessageReply(bool result, const QString &message);

/// {"code": code, "result": result}
QVariantMap codeResultReply(bool code, const QString &result);

/// {"message": "success"} or {"message": "error"}
QVariantMap successReply(bool success);

/// "1" or "0", as the methods that test for a file answer.
QString flagText(bool flag);
