#include "kxwebviewjscontext.h"

#include "mrvlite/util/jsonhelper.h"

KxWebViewJSContext::KxWebViewJSContext(QVariant argument)
    : m_argument(std::move(argument))
{}

KxWebViewJSContext KxWebViewJSContext::parse(const QString &json)
{
    return KxWebViewJSContext(JsonHelper::convertStringToQJson(json).toVariantMap());
}

QVariantMap KxWebViewJSContext::args() const
{
    return m_argument.toMap();
}

QVariant KxWebViewJSContext::getValue(const QString &key, const QVariant &defaultValue) const
{
    return args().value(key, defaultValue);
}

Json::Value &KxWebViewJSContext::result()
{
    if (!m_result)
        m_result.emplace();
    return *m_result;
}

QString KxWebViewJSContext::resultText() const
{
    return m_result ? JsonHelper::convertJsonValueToString(*m_result) : QString();
}
