#include "kaesencrypt.h"

#include "orx/kcodec.h"

bool KAesEncrypt::generateAesKey(QByteArray &key, int length)
{
    const auto bytes = orx::kcodec::randomBytes(length);
    if (bytes)
        key = *bytes;
    return bytes.has_value();
}

bool KAesEncrypt::aesEncryptCBCMode(const QByteArray &key, const QByteArray &iv,
                                    const QByteArray &plain, QString &text)
{
    const auto cipher = orx::kcodec::Aes256CbcEncrypt(key, iv, plain);
    if (cipher)
        text = QString::fromLatin1(cipher->toBase64());
    return cipher.has_value();
}

bool KAesEncrypt::aesDecryptCBCMode(const QByteArray &key, const QByteArray &iv,
                                    const QString &text, QByteArray &plain)
{
    const auto bytes =
        orx::kcodec::Aes256CbcDecrypt(key, iv, QByteArray::fromBase64(text.toLatin1()));
    if (bytes)
        plain = *bytes;
    return bytes.has_value();
}
