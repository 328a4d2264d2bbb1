/*
 * Seals and opens secretstream chunks with OpenSSL's ChaCha20 and Poly1305, reading and updating
 * libsodium's own state. A chunk is a tag byte, the cipher text and a 16-byte MAC. begin keys the
 * cipher from the state, derives the one-time Poly1305 key and enciphers the tag block; finishMac
 * completes the MAC; advance then moves the nonce and counter on. The cipher and MAC contexts are
 * reinitialised for each chunk.
 */
#include "cardsafe/SecretStreamChunks.h"

#include <openssl/evp.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace quillane {
namespace {
const unsigned char kZeros[16] = {};
constexpr std::size_t kCounterBytes = 4;

// Little-endian, as the Poly1305 length block needs: 300 becomes 2C 01 followed by six zero bytes.
void storeLe64(unsigned char *out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}
} // namespace

SecretStreamChunks::SecretStreamChunks()
    : m_chacha(EVP_CIPHER_fetch(nullptr, "ChaCha20", nullptr))
    , m_poly(EVP_MAC_fetch(nullptr, "POLY1305", nullptr))
{
    // When either algorithm is missing the contexts stay null, so begin fails and every chunk is
    // done by libsodium.
    if (m_chacha && m_poly) {
        m_cipher = EVP_CIPHER_CTX_new();
        m_mac = EVP_MAC_CTX_new(m_poly);
    }
}

SecretStreamChunks::~SecretStreamChunks()
{
    // Both contexts wipe their keys when freed.
    EVP_MAC_CTX_free(m_mac);
    EVP_CIPHER_CTX_free(m_cipher);
    EVP_MAC_free(m_poly);
    EVP_CIPHER_free(m_chacha);
}

void SecretStreamChunks::push(State &state, unsigned char *out, const unsigned char *message,
    std::size_t size, const unsigned char *ad, std::size_t adSize, unsigned char tag)
{
    // Tag in byte 0, the rest zero; once begin enciphers it, its first byte becomes the chunk's
    // first byte.
    unsigned char tagBlock[kBlock] = { tag };
    unsigned char *cipherText = out + 1;
    unsigned char *mac = cipherText + size;
    const bool sealed = begin(state, ad, adSize, tagBlock) && crypt(cipherText, message, size)
        && finishMac(tagBlock, adSize, cipherText, size, mac);
    out[0] = tagBlock[0];
    sodium_memzero(tagBlock, sizeof tagBlock);
    // The state is untouched until advance, so libsodium can redo the whole chunk from the same
    // state, writing it to out afresh.
    if (!sealed) {
        crypto_secretstream_xchacha20poly1305_push(&state, out, nullptr, message, size, ad, adSize, tag);
        return;
    }
    advance(state, mac, tag);
}

bool SecretStreamChunks::pull(State &state, unsigned char *message, unsigned char &tag,
    const unsigned char *in, std::size_t size, const unsigned char *ad, std::size_t adSize)
{
    if (size < kTagBytes)
        return false;
    const auto byLibsodium = [&] {
        return crypto_secretstream_xchacha20poly1305_pull(
                   &state, message, nullptr, &tag, in, size, ad, adSize)
            == 0;
    };
    const std::size_t messageSize = size - kTagBytes;
    const unsigned char *cipherText = in + 1;
    // Only the first byte comes from the chunk; the other 63 start at zero, so enciphering them
    // yields the same keystream bytes push fed into the MAC.
    unsigned char tagBlock[kBlock] = { in[0] };
    unsigned char mac[kMacBytes];
    if (!begin(state, ad, adSize, tagBlock)) {
        sodium_memzero(tagBlock, sizeof tagBlock);
        return byLibsodium();
    }
    const unsigned char chunkTag = tagBlock[0];
    // The MAC covers the enciphered tag block, so its first byte is set back to the cipher text
    // byte once decryption has yielded the tag.
    tagBlock[0] = in[0];
    const bool computed = finishMac(tagBlock, adSize, cipherText, messageSize, mac);
    sodium_memzero(tagBlock, sizeof tagBlock);
    if (!computed)
        return byLibsodium();
    // The MAC is checked before anything is decrypted, so a refused chunk writes nothing to
    // message and leaves the state as it was.
    if (sodium_memcmp(mac, cipherText + messageSize, kMacBytes) != 0) {
        sodium_memzero(mac, sizeof mac);
        return false;
    }
    if (!crypt(message, cipherText, messageSize))
        return byLibsodium();
    advance(state, mac, chunkTag);
    tag = chunkTag;
    return true;
}

// Keystream block 0 of the chunk's nonce keys Poly1305, which then takes the
// associated data; block 1 enciphers the tag block. The message follows from
// block 2.
bool SecretStreamChunks::begin(
    const State &state, const unsigned char *ad, std::size_t adSize, unsigned char tagBlock[kBlock])
{
    if (!m_cipher || !m_mac)
        return false;
    unsigned char iv[16] = {}; // block counter 0, then the chunk's nonce
    static_assert(sizeof iv == kCounterBytes + sizeof state.nonce);
    std::memcpy(iv + kCounterBytes, state.nonce, sizeof state.nonce);
    unsigned char polyKey[kBlock] = {};
    // Each crypt continues the keystream: polyKey's 64 zero bytes take block 0, of which Poly1305
    // keeps the first 32, and the tag block takes block 1. The associated data is padded to 16
    // bytes: an adSize of 20 gives (0x10 - 20) & 0xf = 12 zero bytes.
    const bool ok = EVP_EncryptInit_ex2(m_cipher, m_chacha, state.k, iv, nullptr) == 1
        && crypt(polyKey, polyKey, sizeof polyKey) && EVP_MAC_init(m_mac, polyKey, 32, nullptr) == 1
        && macUpdate(ad, adSize) && macUpdate(kZeros, (0x10 - adSize) & 0xf)
        && crypt(tagBlock, tagBlock, kBlock);
    sodium_memzero(polyKey, sizeof polyKey);
    return ok;
}

bool SecretStreamChunks::finishMac(const unsigned char tagBlock[kBlock], std::size_t adSize,
    const unsigned char *cipherText, std::size_t size, unsigned char mac[kMacBytes])
{
    unsigned char lengths[16];
    // The length block holds the associated data's length, then the tag block's plus the
    // message's: 64 + 100 = 164 for a 100-byte chunk.
    storeLe64(lengths, adSize);
    storeLe64(lengths + 8, kBlock + size);
    std::size_t macSize = 0;
    // The padding after the cipher text is libsodium's, odd as it is: the
    // stream's format depends on it.
    return macUpdate(tagBlock, kBlock) && macUpdate(cipherText, size)
        && macUpdate(kZeros, (0x10 - kBlock + size) & 0xf) && macUpdate(lengths, sizeof lengths)
        && EVP_MAC_final(m_mac, mac, &macSize, kMacBytes) == 1 && macSize == kMacBytes;
}

bool SecretStreamChunks::macUpdate(const unsigned char *data, std::size_t size)
{
    return size == 0 || EVP_MAC_update(m_mac, data, size) == 1;
}

bool SecretStreamChunks::crypt(unsigned char *out, const unsigned char *in, std::size_t size)
{
    int done = 0;
    // EVP_EncryptUpdate takes an int length, so a larger size fails here and the chunk goes to
    // libsodium.
    return size == 0
        || (size <= std::size_t(INT_MAX) && EVP_EncryptUpdate(m_cipher, out, &done, in, int(size)) == 1
            && std::size_t(done) == size);
}

// As libsodium moves a stream on after a chunk.
void SecretStreamChunks::advance(State &state, const unsigned char mac[kMacBytes], unsigned char tag)
{
    unsigned char *counter = state.nonce;
    unsigned char *innerNonce = state.nonce + kCounterBytes;
    // Only the 8 nonce bytes after the 4-byte counter take the MAC's first bytes.
    for (std::size_t i = 0; i < sizeof state.nonce - kCounterBytes; ++i)
        innerNonce[i] ^= mac[i];
    // A counter that wraps to zero, as FF FF FF FF does, forces a rekey just as a REKEY tag does.
    sodium_increment(counter, kCounterBytes);
    if ((tag & crypto_secretstream_xchacha20poly1305_TAG_REKEY) != 0
        || sodium_is_zero(counter, kCounterBytes))
        crypto_secretstream_xchacha20poly1305_rekey(&state);
}

} // namespace quillane
