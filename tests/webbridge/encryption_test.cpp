/*
 * Checks the encryption calls of the page interfaces by decrypting their answers with a private
 * key that the test holds. KeyPair makes the key; its public half goes in through setDeployment(),
 * a page makes the call, and decrypt() recovers the text or the AES key from the answer. The last
 * test calls KRsaEncrypt directly to cover data longer than one RSA block.
 */
#include "library/khalixbexillibrarypagejsapi.h"
#include "mrvlite/crypto/kaesencrypt.h"
#include "mrvlite/crypto/krsaencrypt.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "webbridge/kbexilcommonjsapi.h"

#include <QUrl>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

using namespace test;

namespace {

// Sixteen characters, the size of an AES block, which CBC needs for its vector; "short" below
// fails for that reason.
constexpr char kIv[] = "0123456789abcdef";

/// The store's side.
class KeyPair
{
public:
    QByteArray publicKey() const
    {
        // The call with a null pointer only measures. The second call writes and moves its pointer
        // past the end, so it gets a copy of the data pointer.
        QByteArray der(i2d_PUBKEY(m_key.get(), nullptr), 0);
        auto *bytes = reinterpret_cast<uchar *>(der.data());
        i2d_PUBKEY(m_key.get(), &bytes);
        return der.toBase64();
    }

    QByteArray decrypt(const QString &text) const
    {
        const QByteArray blocks = QByteArray::fromBase64(text.toLatin1());
        EVP_PKEY_CTX *context = EVP_PKEY_CTX_new(m_key.get(), nullptr);
        EVP_PKEY_decrypt_init(context);
        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING);
        EVP_PKEY_CTX_set_rsa_oaep_md(context, EVP_sha256());
        QByteArray plain;
        // Whole blocks are decrypted in order, and one that fails to decrypt adds nothing, so
        // damage shows up as missing text in the caller's comparison.
        for (int offset = 0; offset + kBlockSize <= blocks.size(); offset += kBlockSize) {
            uchar block[kBlockSize];
            size_t size = kBlockSize;
            const auto *input = reinterpret_cast<const uchar *>(blocks.constData()) + offset;
            if (EVP_PKEY_decrypt(context, block, &size, input, kBlockSize) > 0)
                plain.append(reinterpret_cast<char *>(block), int(size));
        }
        EVP_PKEY_CTX_free(context);
        return plain;
    }

private:
    static constexpr int kBlockSize = 256;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key{EVP_RSA_gen(kBlockSize * 8),
                                                              EVP_PKEY_free};
};

} // namespace

TEST(PageEncryption, TheStoresPrivateKeyOpensTheAnswer)
{
    const KeyPair keys;
    const auto deploy = [](const QByteArray &key, const QByteArray &iv) {
        setDeployment(R"({"rsaPublicKey": ")" + key + R"(", "aesIv": ")" + iv + R"("})");
    };
    deploy(keys.publicKey(), kIv);
    ApiPage page;
    page.serve<KBexilCommonJsApi>();

    const QVariantMap data{{"a", "é😀"}};
    const QJsonValue answer = page.call("rsaAesEncrypt", {{"data", data}, {"urlEncode", true}});
    const auto field = [&answer](const char *name) {
        const QByteArray text = answer[name].toString().toUtf8();
        EXPECT_THAT(text.toStdString(), testing::MatchesRegex("[A-Za-z0-9%]+"));
        return QUrl::fromPercentEncoding(text);
    };
    QByteArray plain;
    ASSERT_TRUE(KAesEncrypt::aesDecryptCBCMode(keys.decrypt(field("sk")), kIv, field("en"), plain));
    EXPECT_EQ(plain, "{\n    \"a\": \"é😀\"\n}\n");
    // The length counts UTF-16 units of the indented JSON: 11 up to the opening quote of the
    // value, 1 for é, 2 for the emoji, 5 for the rest, 19 in all. UTF-8 would make it 22.
    EXPECT_EQ(answer["len"], "19");
    EXPECT_EQ(answer["kv"], "20160113");
    EXPECT_NE(page.call("rsaAesEncrypt")["en"], page.call("rsaAesEncrypt")["en"]);
    // Data that is no object is encrypted as an empty one, "{\n}\n", which has 4 characters.
    EXPECT_EQ(page.call("rsaAesEncrypt", {{"data", "not an object"}})["len"], "4");

    // The service knows only the vector that it was given: none is made up for it.
    setDeployment(R"({"rsaPublicKey": ")" + keys.publicKey() + R"("})");
    EXPECT_EQ(page.call("rsaAesEncrypt"),
              json(R"({"encrypted": "error", "msg": "aesEncrypt error"})"));
    deploy(keys.publicKey(), "short");
    EXPECT_EQ(page.call("rsaAesEncrypt")["msg"], "aesEncrypt error");
    for (const char *unusable : {"", "bm8ga2V5"}) {
        deploy(unusable, kIv);
        EXPECT_EQ(page.call("rsaAesEncrypt"),
                  json(R"({"encrypted": "error", "msg": "rsaEncrypt error"})"));
    }
}

TEST(PageEncryption, TheLibrarySendsItsDataAsOneLineOfRsa)
{
    const KeyPair keys;
    setDeployment(R"({"rsaPublicKey": ")" + keys.publicKey() + R"("})");
    ApiPage page;
    page.serve<KHalixBexilLibraryPageJSAPI>(false);

    const QVariantMap data{{"a", "é"}};
    const QString encrypted = page.call("rsaEncrypt", {{"data", data}})["encrypted"].toString();
    EXPECT_THAT(encrypted.toStdString(), testing::MatchesRegex("[A-Za-z0-9+/=]+"));
    EXPECT_EQ(keys.decrypt(encrypted), R"({"a":"é"})");
}

TEST(Rsa, LongDataGoesInSuccessiveBlocks)
{
    const KeyPair keys;
    // OAEP with SHA-256 leaves 256 - 2 * 32 - 2 = 190 bytes for data in a block. So 190 fills one,
    // 191 needs a second and 1000 takes six.
    for (const int size : {190, 191, 1000}) {
        const QByteArray data = QByteArray("0123456789abc").repeated(100).left(size);
        QString encrypted;
        ASSERT_TRUE(KRsaEncrypt::rsaEncrypt(keys.publicKey(), data, encrypted));
        EXPECT_EQ(keys.decrypt(encrypted), data);
    }
}
