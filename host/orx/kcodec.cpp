#include "kcodec.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace orx::kcodec {
namespace {

// OpenSSL's values.
enum class Direction { Decrypt = 0, Encrypt = 1 };

const uchar *bytesOf(const QByteArray &array)
{
    return reinterpret_cast<const uchar *>(array.constData());
}

uchar *writableBytesOf(QByteArray &array)
{
    return reinterpret_cast<uchar *>(array.data());
}

std::optional<QByteArray> runCipher(const EVP_CIPHER *cipher, Direction direction,
                                    const QByteArray &key, const QByteArray &iv,
                                    const QByteArray &input)
{
    if (key.size() != EVP_CIPHER_key_length(cipher) || iv.size() != EVP_CIPHER_iv_length(cipher))
        return std::nullopt;

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray output(input.size() + kAesBlockLength, Qt::Uninitialized);
    uchar *const out = writableBytesOf(output);
    int bodyLength = 0;
    int tailLength = 0;
    if (!context
        || !EVP_CipherInit_ex(context.get(), cipher, nullptr, bytesOf(key), bytesOf(iv),
                              int(direction))
        || !EVP_CipherUpdate(context.get(), out, &bodyLength, bytesOf(input), input.size())
        || !EVP_CipherFinal_ex(context.get(), out + bodyLength, &tailLength)) {
        return std::nullopt;
    }
    output.truncate(bodyLength + tailLength);
    return output;
}

} // namespace

std::optional<QByteArray> Aes256EcbPkcs5paddingEncrypt(const QByteArray &key,
                                                       const QByteArray &plain)
{
    return runCipher(EVP_aes_256_ecb(), Direction::Encrypt, key, {}, plain);
}

std::optional<QByteArray> Aes256EcbPkcs5paddingDecrypt(const QByteArray &key,
                                                       const QByteArray &cipher)
{
    return runCipher(EVP_aes_256_ecb(), Direction::Decrypt, key, {}, cipher);
}

std::optional<QByteArray> Aes256CbcEncrypt(const QByteArray &key, const QByteArray &iv,
                                           const QByteArray &plain)
{
    return runCipher(EVP_aes_256_cbc(), Direction::Encrypt, key, iv, plain);
}

std::optional<QByteArray> Aes256CbcDecrypt(const QByteArray &key, const QByteArray &iv,
                                           const QByteArray &cipher)
{
    return runCipher(EVP_aes_256_cbc(), Direction::Decrypt, key, iv, cipher);
}

std::optional<QByteArray> randomBytes(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    if (RAND_priv_bytes(writableBytesOf(bytes), length) != 1)
        return std::nullopt;
    return bytes;
}

} // namespace orx::kcodec
