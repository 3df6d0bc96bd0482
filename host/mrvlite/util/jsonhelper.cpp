/*
 * Converts between Qt variants, JsonCpp values and JSON text. A variant first becomes a JsonCpp
 * tree, recursively for maps and lists, and a writer kept for each thread then turns the tree into
 * text. Qt's own JSON objects and arrays go through QJsonDocument instead, and text is read back
 * with the tolmar parser.
 */
#include "jsonhelper.h"

#include "tolmar/json.h"

#include <QJsonDocument>

#include <json/writer.h>

#include <cmath>
#include <memory>
#include <sstream>

namespace {

Json::Value fromMap(const QVariantMap &map)
{
    // The explicit type makes an empty map come out as {} rather than null.
    Json::Value object(Json::objectValue);
    for (auto it = map.begin(); it != map.end(); ++it)
        object[it.key().toStdString()] = JsonHelper::convertVariantToJsonValue(it.value());
    return object;
}

Json::Value fromList(const QVariantList &list)
{
    Json::Value array(Json::arrayValue);
    for (const QVariant &item : list)
        array.append(JsonHelper::convertVariantToJsonValue(item));
    return array;
}

/// Whole numbers are written without a fraction.
Json::Value fromNumber(double number)
{
    // Up to this bound a double holds each whole number exactly, so the cast loses nothing: 3.0
    // becomes 3, while 2.5 stays a double. NaN and infinity have no JSON form and end as null.
    constexpr double kLargestExactInteger = 0x1p53;
    if (std::abs(number) <= kLargestExactInteger && number == std::trunc(number))
        return Json::Int64(number);
    return std::isfinite(number) ? Json::Value(number) : Json::Value();
}

std::unique_ptr<Json::StreamWriter> makeCompactWriter()
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
}

} // namespace

Json::Value JsonHelper::convertVariantToJsonValue(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Json::Int64(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Json::UInt64(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return fromNumber(value.toDouble());
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QJsonObject:
        return fromMap(value.toMap());
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QJsonArray:
        return fromList(value.toList());
    case QMetaType::QJsonValue:
        return convertVariantToJsonValue(value.toJsonValue().toVariant());
    case QMetaType::Nullptr:
        return {};
    default:
        return value.canConvert<QString>() ? value.toString().toStdString() : Json::Value();
    }
}

QString JsonHelper::convertJsonValueToString(const Json::Value &value)
{
    // One writer and one stream for each thread, so threads share neither and need no lock.
    thread_local const auto writer = makeCompactWriter();
    // Setting up a stream costs more than writing a small value into it.
    thread_local std::ostringstream text;
    text.str({});
    // Replacing the text leaves the stream's error flags as they were; this resets them.
    text.clear();
    writer->write(value, &text);
    const std::string written = text.str();
    // After a text of more than 65,536 bytes the stream is replaced, so that one large value does
    // not hold its buffer for the life of the thread.
    constexpr std::size_t kKeptBuffer = 1 << 16;
    if (written.size() > kKeptBuffer)
        text = std::ostringstream();
    return QString::fromStdString(written);
}

QString JsonHelper::convertVariantToString(const QVariant &value)
{
    return convertJsonValueToString(convertVariantToJsonValue(value));
}

QString JsonHelper::variantMapSerialize(const QVariantMap &map)
{
    return convertVariantToString(map);
}

QString JsonHelper::convertQJsonToString(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString JsonHelper::convertQJsonToString(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QJsonObject JsonHelper::convertStringToQJson(const QString &text)
{
    return tolmar::parseJson(text.toUtf8()).object();
}

std::optional<QJsonValue> JsonHelper::parseValue(const QString &text)
{
    // Qt parses only arrays and objects.
    const QJsonArray wrapped = tolmar::parseJson('[' + text.toUtf8() + ']').array();
    // The text 1,2 becomes [1,2] and gives two elements, while an empty text gives none; both are
    // refused.
    if (wrapped.size() != 1)
        return std::nullopt;
    return wrapped.first();
}
