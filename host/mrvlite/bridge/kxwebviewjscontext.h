#pragma once

#include <QVariantMap>

#include <json/value.h>

#include <optional>

/// One call of a page's script. A copy may be kept to answer later (publishResult).
class KxWebViewJSContext
{
public:
    KxWebViewJSContext() = default;
    explicit KxWebViewJSContext(QVariant argument);

    /// The call whose arguments were saved as this JSON text.
    static KxWebViewJSContext parse(const QString &json);

    /// What the page passed, whatever its type.
    const QVariant &argument() const { return m_argument; }
    /// The argument map; empty when the page passed anything but an object.
    QVariantMap args() const;
    /// A value of the call, such as "callback".
    QVariant getValue(const QString &key, const QVariant &defaultValue = {}) const;

    /// False until the result is touched: the page then receives `undefined`.
    bool hasResult() const { return m_result.has_value(); }
    Json::Value &result();
    /// The result as JSON text; empty when there is none.
    QString resultText() const;

private:
    QVariant m_argument;
    std::optional<Json::Value> m_result;
};
