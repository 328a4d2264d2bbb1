#pragma once

#include <sodium.h>

#include <cstddef>

typedef struct evp_cipher_st EVP_CIPHER;
typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;
typedef struct evp_mac_st EVP_MAC;
typedef struct evp_mac_ctx_st EVP_MAC_CTX;

namespace quillane {

// Seals and opens the chunks of a crypto_secretstream_xchacha20poly1305
// stream byte for byte as libsodium does, on libsodium's own stream state,
// but with OpenSSL's ChaCha20 and Poly1305, which use the wide vector units
// of newer processors (about three times libsodium's speed). libsodium still
// sets the stream up and rekeys it, and does a chunk's work itself should
// OpenSSL lack an algorithm or fail.
class SecretStreamChunks {
public:
    using State = crypto_secretstream_xchacha20poly1305_state;
    static constexpr std::size_t kTagBytes = crypto_secretstream_xchacha20poly1305_ABYTES;

    SecretStreamChunks();
    ~SecretStreamChunks();
    SecretStreamChunks(const SecretStreamChunks &) = delete;
    SecretStreamChunks &operator=(const SecretStreamChunks &) = delete;

    // As crypto_secretstream_xchacha20poly1305_push: out receives
    // size + kTagBytes bytes.
    void push(State &state, unsigned char *out, const unsigned char *message, std::size_t size,
        const unsigned char *ad, std::size_t adSize, unsigned char tag);
    // As crypto_secretstream_xchacha20poly1305_pull: false, with the state
    // unchanged, when the chunk is not authentic; message receives
    // size - kTagBytes bytes.
    bool pull(State &state, unsigned char *message, unsigned char &tag, const unsigned char *in,
        std::size_t size, const unsigned char *ad, std::size_t adSize);

private:
    static constexpr std::size_t kBlock = 64;
    static constexpr std::size_t kMacBytes = crypto_onetimeauth_poly1305_BYTES;

    bool begin(
        const State &state, const unsigned char *ad, std::size_t adSize, unsigned char tagBlock[kBlock]);
    bool finishMac(const unsigned char tagBlock[kBlock], std::size_t adSize, const unsigned char *cipherText,
        std::size_t size, unsigned char mac[kMacBytes]);
    bool macUpdate(const unsigned char *data, std::size_t size);
    bool crypt(unsigned char *out, const unsigned char *in, std::size_t size);
    static void advance(State &state, const unsigned char mac[kMacBytes], unsigned char tag);

    EVP_CIPHER *m_chacha = nullptr;
    EVP_CIPHER_CTX *m_cipher = nullptr;
    EVP_MAC *m_poly = nullptr;
    EVP_MAC_CTX *m_mac = nullptr;
};

} // namespace quillane
