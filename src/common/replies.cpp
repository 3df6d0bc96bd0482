#include "replies.h"

#include "mrvlite/bridge/kxwebviewjsapihandler.h"

QVariantMap okReply(const QVariant &result)
{
    return {{g_str_callstatus, g_str_ok}, {"result", result}};
}

QVariantMap errorReply(const QString &message)
{
    return {{g_str_callstatus, g_str_error}, {g_str_errormsg, message}};
}

QString flagText(bool flag)
{
    return flag ? "1" : "0";
}

QVariantMap errorMessageReply(const QString &message)
{
    return {{g_str_callstatus, g_str_error}, {"message", message}};
}
