#include "cardsafe/ChunkPeek.h"

namespace quillane::chunkpeek {
namespace {
// The ChaCha20 blocks of a chunk's key stream: 0 keys its MAC, 1 its tag, 2 on its content.
constexpr quint32 kTagBlock = 1;
constexpr quint32 kContentBlock = 2;
} // namespace

unsigned char tag(const crypto_secretstream_xchacha20poly1305_state &state, const unsigned char *chunk)
{
    unsigned char read = 0;
    crypto_stream_chacha20_ietf_xor_ic(&read, chunk, 1, state.nonce, kTagBlock, state.k);
    return read;
}

void content(const crypto_secretstream_xchacha20poly1305_state &state, const unsigned char *chunk,
    qint64 size, unsigned char *out)
{
    crypto_stream_chacha20_ietf_xor_ic(
        out, chunk + 1, static_cast<unsigned long long>(size), state.nonce, kContentBlock, state.k);
}

} // namespace quillane::chunkpeek
