/*
 * Decrypts RC2-CBC data through OpenSSL's legacy provider, loaded into a library context the
 * object owns, and derives that format's key from password bytes. The constructor loads both
 * providers and fetches the cipher once; decrypt reuses it and returns nothing when it is missing.
 * keyFromPassword and windows1252 are static and need no provider. The digest, partial output and
 * partial password bytes are wiped before any method returns.
 */
#include "cardsafe/LegacyCipher.h"

#include "cardsafe/SecretWipe.h"

#include <QCryptographicHash>

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quillane {
namespace {
constexpr int kBlockSize = 8;
constexpr std::size_t kKeyBytes = 16;
constexpr std::size_t kEffectiveKeyBits = 40;
constexpr int kDigestBytesInKey = 5;

// Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined stand for the C1 control of the same number, as on Windows.
constexpr char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};
} // namespace

LegacyCipher::LegacyCipher()
{
    m_context = OSSL_LIB_CTX_new();
    // With no context every member stays null, so isAvailable reports false and decrypt refuses.
    if (!m_context)
        return;
    m_legacyProvider = OSSL_PROVIDER_load(m_context, "legacy");
    m_defaultProvider = OSSL_PROVIDER_load(m_context, "default");
    if (m_legacyProvider && m_defaultProvider)
        m_cipher = EVP_CIPHER_fetch(m_context, "RC2-CBC", nullptr);
    // Failed loads or fetches leave entries on the thread's OpenSSL error queue; clearing them
    // keeps later OpenSSL calls from seeing stale errors.
    ERR_clear_error();
}

LegacyCipher::~LegacyCipher()
{
    EVP_CIPHER_free(m_cipher);
    if (m_defaultProvider)
        OSSL_PROVIDER_unload(m_defaultProvider);
    if (m_legacyProvider)
        OSSL_PROVIDER_unload(m_legacyProvider);
    OSSL_LIB_CTX_free(m_context);
}

LegacyCipher::Key LegacyCipher::keyFromPassword(const QByteArray &passwordBytes)
{
    QByteArray digest = QCryptographicHash::hash(passwordBytes, QCryptographicHash::Md5);
    // Value-initialised, so the 11 bytes after the 5 digest bytes are zero while the key stays 16
    // bytes long.
    Key key {};
    std::memcpy(key.data(), digest.constData(), kDigestBytesInKey);
    wipe(digest);
    return key;
}

std::optional<QByteArray> LegacyCipher::decrypt(const Key &key, const QByteArray &cipherText) const
{
    if (!m_cipher || cipherText.isEmpty() || cipherText.size() % kBlockSize != 0)
        return std::nullopt;

    EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
    if (!context)
        return std::nullopt;
    const unsigned char iv[kBlockSize] = {};
    std::size_t keyLength = kKeyBytes;
    std::size_t effectiveBits = kEffectiveKeyBits;
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_KEYLEN, &keyLength),
        OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_RC2_KEYBITS, &effectiveBits),
        OSSL_PARAM_construct_end(),
    };
    // One block larger than the input, since EVP_DecryptUpdate may write up to a block beyond what
    // it was given.
    QByteArray plain(cipherText.size() + kBlockSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    int updated = 0;
    int finished = 0;
    // The effective bits must be set before the key: given together with the
    // key, they would be applied after the key schedule.
    const bool ok = EVP_DecryptInit_ex2(context, m_cipher, nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_set_params(context, params) == 1
        && EVP_DecryptInit_ex2(context, nullptr, key.data(), iv, nullptr) == 1
        && EVP_DecryptUpdate(context, out, &updated,
               reinterpret_cast<const unsigned char *>(cipherText.constData()), int(cipherText.size()))
            == 1
        && EVP_DecryptFinal_ex(context, out + updated, &finished) == 1;
    EVP_CIPHER_CTX_free(context);
    // Partly decrypted bytes may already sit in plain, so they are wiped before giving up.
    if (!ok) {
        ERR_clear_error();
        wipe(plain);
        return std::nullopt;
    }
    // Example: 24 cipher bytes give a 32-byte buffer; Update writes 16, holding the last block
    // back, and Final writes 5 when that block ends in three padding bytes, so 11 trailing bytes
    // are zeroed and truncate keeps 21.
    sodium_memzero(out + updated + finished, std::size_t(plain.size() - updated - finished));
    plain.truncate(updated + finished);
    return plain;
}

std::optional<QByteArray> LegacyCipher::windows1252(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Below 0x80 and from 0xA0 to 0xFF, Windows-1252 uses the same byte as the code point.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes[i] = char(c);
            continue;
        }
        const auto *found = std::find(std::begin(kHighHalf), std::end(kHighHalf), c);
        if (found == std::end(kHighHalf)) {
            // The bytes written so far are part of a password, so they are wiped before failing.
            wipe(bytes);
            return std::nullopt;
        }
        // The table's index is the byte's offset from 0x80: a match at index 3 becomes byte 0x83.
        bytes[i] = char(0x80 + (found - std::begin(kHighHalf)));
    }
    return bytes;
}

} // namespace quillane
