#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

typedef struct ossl_lib_ctx_st OSSL_LIB_CTX;
typedef struct evp_cipher_st EVP_CIPHER;
typedef struct ossl_provider_st OSSL_PROVIDER;

namespace quillane {

// Decrypts files written by the Windows "Microsoft Base Cryptographic Provider":
// RC2-CBC with a 40-bit effective key (the first 5 bytes of the password's MD5
// digest, then 11 zero bytes), an IV of zeros and PKCS#5 padding. RC2 lives in
// OpenSSL's legacy provider, which is loaded into a library context of our own
// so the system's openssl.cnf has no say. This program never writes the format.
class LegacyCipher {
public:
    using Key = std::array<unsigned char, 16>;

    LegacyCipher();
    ~LegacyCipher();
    LegacyCipher(const LegacyCipher &) = delete;
    LegacyCipher &operator=(const LegacyCipher &) = delete;

    // False when the legacy provider or its RC2 could not be loaded.
    bool isAvailable() const { return m_cipher != nullptr; }

    // The key the provider derives from these password bytes.
    static Key keyFromPassword(const QByteArray &passwordBytes);

    // The plain bytes, or nothing when the final block's padding is wrong
    // (a wrong key, in most cases) or the length is no whole number of blocks.
    std::optional<QByteArray> decrypt(const Key &key, const QByteArray &cipherText) const;

    // The text in Windows-1252, the code page Western Windows systems hash
    // passwords in; nothing when a character has no byte there.
    static std::optional<QByteArray> windows1252(const QString &text);

private:
    OSSL_LIB_CTX *m_context = nullptr;
    OSSL_PROVIDER *m_legacyProvider = nullptr;
    OSSL_PROVIDER *m_defaultProvider = nullptr;
    EVP_CIPHER *m_cipher = nullptr;
};

} // namespace quillane
