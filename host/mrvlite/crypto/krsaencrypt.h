#pragma once

#include <QString>

class KRsaEncrypt
{
public:
    /// Encrypts with OAEP and SHA-256, longer data in successive blocks, and gives Base64. The key
    /// is the Base64 of a DER SubjectPublicKeyInfo. A failure leaves `encrypted` as it was.
    static bool rsaEncrypt(const QString &publicKey, const QByteArray &data, QString &encrypted);
};
