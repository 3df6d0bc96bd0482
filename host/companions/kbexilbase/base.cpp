/*
 * Converts JSON to query arguments, and text to and from unpadded Base64 in its URL alphabet,
 * without keeping any state.
 */
#include "base.h"

#include "mrvlite/bridge/kxcommonjsapi.h"
#include "mrvlite/util/jsonhelper.h"

QString Base::queryArgument(const QString &json) const
{
    return mrvlite::KxCommonJsApi::organizePostData(
        JsonHelper::convertStringToQJson(json).toVariantMap());
}

void Base::recommendedFiles(const QString &listJson, QVariantMap &answer) const
{
    answer.insert("recommendedFiles", encode(listJson));
}

QString Base::encode(const QString &text) const
{
    return text.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString Base::decode(const QString &encoded) const
{
    // The implicit conversion to QString reads the bytes as UTF-8, matching encode().
    return QByteArray::fromBase64(encoded.toLatin1(), QByteArray::Base64UrlEncoding);
}
