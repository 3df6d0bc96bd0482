#pragma once

#include <QByteArray>
#include <QString>

/// AES-256 in CBC mode, with the ciphertext as one line of Base64. A key has 32 bytes and an
/// initialisation vector 16. A function that fails leaves its output as it was.
class KAesEncrypt
{
public:
    KAesEncrypt() = delete;

    [[nodiscard]] static bool generateAesKey(QByteArray &key, int length);

    [[nodiscard]] static bool aesEncryptCBCMode(const QByteArray &key, const QByteArray &iv,
                                                const QByteArray &plain, QString &text);
    [[nodiscard]] static bool aesDecryptCBCMode(const QByteArray &key, const QByteArray &iv,
                                                const QString &text, QByteArray &plain);
};
