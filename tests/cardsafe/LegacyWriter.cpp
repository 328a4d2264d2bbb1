/*
 * Produces RC2-CBC ciphertext with OpenSSL 3 in a private library context that loads the legacy
 * provider RC2 needs. It also builds the plain record that goes under that cipher.
 */
#include "LegacyWriter.h"

#include <QCryptographicHash>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/provider.h>

namespace quillane::test {

QByteArray legacyEncrypt(const QByteArray &passwordBytes, const QByteArray &plain)
{
    OSSL_LIB_CTX *context = OSSL_LIB_CTX_new();
    OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(context, "legacy");
    OSSL_PROVIDER *fallback = OSSL_PROVIDER_load(context, "default");
    EVP_CIPHER *rc2 = EVP_CIPHER_fetch(context, "RC2-CBC", nullptr);
    EVP_CIPHER_CTX *cipher = EVP_CIPHER_CTX_new();

    unsigned char key[16] = {};
    const QByteArray digest = QCryptographicHash::hash(passwordBytes, QCryptographicHash::Md5);
    // Only the digest's first 5 bytes (40 bits) are used; the other 11 key bytes stay zero, with
    // the key length set to 16 and 40 effective bits.
    std::copy_n(digest.constData(), 5, key);
    const unsigned char iv[8] = {};
    size_t keyLength = 16;
    size_t effectiveBits = 40;
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_KEYLEN, &keyLength),
        OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_RC2_KEYBITS, &effectiveBits),
        OSSL_PARAM_construct_end(),
    };
    // Eight bytes of room for the padding block; truncated to the real length, or to empty on any
    // failure.
    QByteArray out(plain.size() + 8, '\0');
    auto *to = reinterpret_cast<unsigned char *>(out.data());
    int updated = 0;
    int finished = 0;
    const bool ok = rc2 && cipher && EVP_EncryptInit_ex2(cipher, rc2, nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_set_params(cipher, params) == 1
        && EVP_EncryptInit_ex2(cipher, nullptr, key, iv, nullptr) == 1
        && EVP_EncryptUpdate(cipher, to, &updated, reinterpret_cast<const unsigned char *>(plain.constData()),
               int(plain.size()))
            == 1
        && EVP_EncryptFinal_ex(cipher, to + updated, &finished) == 1;
    out.truncate(ok ? updated + finished : 0);

    // Freed even after a failure; the providers are unloaded before their context is.
    EVP_CIPHER_CTX_free(cipher);
    EVP_CIPHER_free(rc2);
    if (fallback)
        OSSL_PROVIDER_unload(fallback);
    if (legacy)
        OSSL_PROVIDER_unload(legacy);
    OSSL_LIB_CTX_free(context);
    return out;
}

QByteArray legacyRecord(const QByteArray &content)
{
    // "16" is followed by the raw 16-byte digest, not hex.
    return QByteArrayLiteral("16") + QCryptographicHash::hash(content, QCryptographicHash::Md5) + content;
}

} // namespace quillane::test
