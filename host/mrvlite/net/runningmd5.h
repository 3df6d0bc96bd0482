#pragma once

#include <QString>

#include <openssl/evp.h>

#include <memory>

/// The MD5 of bytes that arrive in pieces. OpenSSL's is much faster than Qt's.
class RunningMd5
{
public:
    RunningMd5() { EVP_DigestInit(m_context.get(), EVP_md5()); }

    void add(const QByteArray &bytes)
    {
        EVP_DigestUpdate(m_context.get(), bytes.constData(), bytes.size());
    }

    /// Lower-case hexadecimal. Nothing may be added afterwards.
    QString finish()
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal(m_context.get(), digest, &size);
        return QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex();
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> m_context{EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free};
};
