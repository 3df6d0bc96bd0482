#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

#include <json/value.h>

#include <optional>

/// Conversions between variants, Qt's and JsonCpp's values, and compact JSON text.
class JsonHelper
{
public:
    /// Bytes become their UTF-8 text; what has no JSON form becomes null.
    static Json::Value convertVariantToJsonValue(const QVariant &value);

    static QString convertJsonValueToString(const Json::Value &value);
    static QString convertVariantToString(const QVariant &value);
    static QString variantMapSerialize(const QVariantMap &map);
    static QString convertQJsonToString(const QJsonObject &object);
    static QString convertQJsonToString(const QJsonArray &array);

    /// Empty unless the text is a JSON object in which no object names a key twice.
    static QJsonObject convertStringToQJson(const QString &text);
    /// Nothing unless the text is exactly one JSON value, of any kind, in which no object names a
    /// key twice.
    static std::optional<QJsonValue> parseValue(const QString &text);
};
