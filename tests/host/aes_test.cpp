/*
 * Checks the ECB and CBC helpers against the openssl program, so that a mistake shared by
 * encryption and decryption cannot hide in a round trip. The second test covers the inputs that
 * the CBC helper must refuse by returning false.
 */
#include "mrvlite/crypto/kaesencrypt.h"
#include "orx/kcodec.h"
#include "support/testing.h"

#include <QProcess>

namespace {

// 32 characters make a 256-bit key, and the 16 of kIv match the AES block.
constexpr char kKey[] = "0123456789abcdefghijklmnopqrstuv";
constexpr char kIv[] = "ABCDEFGHIJKLMNOP";

QByteArray decryptWithOpenSsl(const QStringList &options, const QByteArray &cipher)
{
    QProcess openssl;
    openssl.start("openssl", QStringList{"enc", "-d", "-K", QByteArray(kKey).toHex()} + options);
    openssl.write(cipher);
    // openssl reads its input to the end, so without closing the channel it would not finish.
    openssl.closeWriteChannel();
    EXPECT_TRUE(openssl.waitForFinished());
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().constData();
    return openssl.readAllStandardOutput();
}

} // namespace

TEST(Aes, WritesWhatTheStandardToolReadsAndReadsItBack)
{
    // The sizes cover the padding: empty input becomes one block of padding, 16 bytes gain a whole
    // extra block, and 1001 = 62 * 16 + 9 is filled up with 7 bytes.
    for (const QByteArray &plain : {QByteArray(), QByteArray(16, '\0'), QByteArray(1001, '\xE9')}) {
        const QByteArray cipher =
            orx::kcodec::Aes256EcbPkcs5paddingEncrypt(kKey, plain).value_or("");
        EXPECT_EQ(decryptWithOpenSsl({"-aes-256-ecb"}, cipher), plain);
        EXPECT_EQ(orx::kcodec::Aes256EcbPkcs5paddingDecrypt(kKey, cipher), plain);

        QString text;
        // Starts with other content, so an empty plaintext has to overwrite it to pass.
        QByteArray readBack = "old";
        ASSERT_TRUE(KAesEncrypt::aesEncryptCBCMode(kKey, kIv, plain, text));
        // The CBC helper writes Base64 on a single line, which is what -a with -A reads.
        EXPECT_EQ(decryptWithOpenSsl({"-aes-256-cbc", "-a", "-A", "-iv", QByteArray(kIv).toHex()},
                                     text.toLatin1()),
                  plain);
        EXPECT_TRUE(KAesEncrypt::aesDecryptCBCMode(kKey, kIv, text, readBack));
        EXPECT_EQ(readBack, plain);
    }
}

TEST(Aes, RefusesShortKeysAndDamagedCiphertext)
{
    QString text;
    QByteArray plain;
    EXPECT_FALSE(KAesEncrypt::aesEncryptCBCMode("short", kIv, "secret", text));
    EXPECT_FALSE(KAesEncrypt::aesEncryptCBCMode(kKey, "short", "secret", text));

    ASSERT_TRUE(KAesEncrypt::aesEncryptCBCMode(kKey, kIv, "secret", text));
    // This key has the right length, so the refusal comes from the decryption and not from a
    // length check.
    EXPECT_FALSE(KAesEncrypt::aesDecryptCBCMode(QByteArray(32, 'x'), kIv, text, plain));
    // Eight Base64 characters are 6 bytes, less than one 16-byte block.
    EXPECT_FALSE(KAesEncrypt::aesDecryptCBCMode(kKey, kIv, text.left(8), plain));
    EXPECT_FALSE(KAesEncrypt::aesDecryptCBCMode(kKey, kIv, "", plain));
}
