#include "krsaencrypt.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <memory>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

constexpr int kOaepOverhead = 2 * SHA256_DIGEST_LENGTH + 2;

Key parsePublicKey(const QString &text)
{
    const QByteArray der = QByteArray::fromBase64(text.toLatin1());
    const auto *bytes = reinterpret_cast<const uchar *>(der.constData());
    return {d2i_PUBKEY(nullptr, &bytes, der.size()), EVP_PKEY_free};
}

bool startOaep(EVP_PKEY_CTX *context)
{
    return EVP_PKEY_encrypt_init(context) > 0
           && EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING) > 0
           && EVP_PKEY_CTX_set_rsa_oaep_md(context, EVP_sha256()) > 0
           && EVP_PKEY_CTX_set_rsa_mgf1_md(context, EVP_sha256()) > 0;
}

/// Empty on failure.
QByteArray encryptBlocks(EVP_PKEY *key, const QByteArray &data)
{
    const Context context(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    const int blockSize = EVP_PKEY_get_size(key);
    const int capacity = blockSize - kOaepOverhead;
    if (!context || capacity <= 0 || !startOaep(context.get()))
        return {};

    QByteArray blocks;
    for (int offset = 0; offset == 0 || offset < data.size(); offset += capacity) {
        QByteArray block(blockSize, Qt::Uninitialized);
        size_t size = blockSize;
        if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<uchar *>(block.data()), &size,
                             reinterpret_cast<const uchar *>(data.constData()) + offset,
                             qMin(capacity, data.size() - offset))
            <= 0) {
            return {};
        }
        blocks += block;
    }
    return blocks;
}

} // namespace

bool KRsaEncrypt::rsaEncrypt(const QString &publicKey, const QByteArray &data, QString &encrypted)
{
    const Key key = parsePublicKey(publicKey);
    const QByteArray blocks = key ? encryptBlocks(key.get(), data) : QByteArray();
    if (blocks.isEmpty()) {
        // Or the next TLS connection of this thread would take the errors for its own.
        ERR_clear_error();
        return false;
    }
    encrypted = blocks.toBase64();
    return true;
}
