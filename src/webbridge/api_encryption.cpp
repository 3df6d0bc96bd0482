#include "kbexilcommonjsapi.h"

#include "mrvlite/crypto/kaesencrypt.h"
#include "mrvlite/crypto/krsaencrypt.h"
#include "orx/deployment.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

using orx::deployment::Key;

constexpr int kAesKeyLength = 32;
constexpr char kKeyVersion[] = "20160113";

QVariantMap failure(const char *message)
{
    return {{"encrypted", "error"}, {"msg", message}};
}

QVariantMap encryptForStore(const QByteArray &plain, bool urlEncode)
{
    QByteArray key;
    if (!KAesEncrypt::generateAesKey(key, kAesKeyLength))
        return failure("generateAesKey error");
    QString sealedKey;
    if (!KRsaEncrypt::rsaEncrypt(orx::deployment::key(Key::RsaPublicKey), key, sealedKey))
        return failure("rsaEncrypt error");
    QString sealedData;
    if (!KAesEncrypt::aesEncryptCBCMode(key, orx::deployment::key(Key::AesIv), plain, sealedData))
        return failure("aesEncrypt error");

    const auto asAsked = [urlEncode](const QString &text) {
        return urlEncode ? QString(QUrl::toPercentEncoding(text)) : text;
    };
    return {{"encrypted", "ok"},
            {"kv", kKeyVersion},
            {"sk", asAsked(sealedKey)},
            {"len", QString::number(QString::fromUtf8(plain).size())},
            {"en", asAsked(sealedData)}};
}

} // namespace

void KBexilCommonJsApi::rsaAesEncrypt(KxWebViewJSContext &context)
{
    const QJsonDocument data = QJsonDocument::fromVariant(context.getValue("data").toMap());
    setResult(context, encryptForStore(data.toJson(), context.getValue("urlEncode").toBool()));
}
