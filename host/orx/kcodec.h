#pragma once

#include <QByteArray>

#include <optional>

/// AES-256 on raw bytes, padded as PKCS#7 (also known as PKCS#5) describes. Safe on any thread.
///
/// Each function gives nothing when the key or the initialisation vector has the wrong length, or
/// when a ciphertext does not end in a valid padding.
namespace orx::kcodec {

constexpr int kAesKeyLength = 32;
constexpr int kAesBlockLength = 16;

std::optional<QByteArray> Aes256EcbPkcs5paddingEncrypt(const QByteArray &key,
                                                       const QByteArray &plain);
std::optional<QByteArray> Aes256EcbPkcs5paddingDecrypt(const QByteArray &key,
                                                       const QByteArray &cipher);

std::optional<QByteArray> Aes256CbcEncrypt(const QByteArray &key, const QByteArray &iv,
                                           const QByteArray &plain);
std::optional<QByteArray> Aes256CbcDecrypt(const QByteArray &key, const QByteArray &iv,
                                           const QByteArray &cipher);

/// Bytes that are fit to be a key; nothing when the system cannot supply them.
std::optional<QByteArray> randomBytes(int length);

} // namespace orx::kcodec
