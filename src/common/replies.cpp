#include "replies.h"

#include "mrvlite/bridge/kxwebviewjsapihandler.h"

QVariantMap okReply(const QVariant &result)
{
    return {{g_str_callstatus, g_str_ok}, {"result", result}};
}

QVariantMap okReplyWith(QVariantMap fields)
{
    fields.insert(g_str_callstatus, g_str_ok);
    return fields;
}

QVariantMap errorReply(const QString &message)
{
    return {{g_str_callstatus, g_str_error}, {g_str_errormsg, message}};
}

QVariantMap callStatusReply(bool ok)
{
    return {{g_str_callstatus, ok ? g_str_ok : g_str_error}};
}

QVariantMap errorMessageReply(const QString &message)
{
    return {{g_str_callstatus, g_str_error}, {"message", message}};
}

QVariantMap resultMessageReply(bool result, const QString &message)
{
    return {{"result", result}, {"message", message}};
}

QVariantMap codeResultReply(bool code, const QString &result)
{
    return {{"code", code}, {"result", result}};
}

QVariantMap successReply(bool success)
{
    return {{"message", success ? "success" : "error"}};
}

QString flagText(bool flag)
{
    return flag ? "1" : "0";
}
