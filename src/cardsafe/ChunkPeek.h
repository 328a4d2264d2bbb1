#pragma once

#include <QtGlobal>

#include <sodium.h>

namespace quillane {

// What crypto_secretstream_xchacha20poly1305_pull would read from a sealed
// chunk under state, without checking the chunk: its pull takes the tag from
// ChaCha20 block 1 of the chunk's key stream and the content from block 2 on.
// Nothing read here is authentic: it may only choose which refusal to show,
// and never reaches any output.
namespace chunkpeek {

// The tag the chunk's first byte reads as.
unsigned char tag(const crypto_secretstream_xchacha20poly1305_state &state, const unsigned char *chunk);

// The first size bytes of content the chunk reads as, into out; the chunk
// must hold 1 + size bytes.
void content(const crypto_secretstream_xchacha20poly1305_state &state, const unsigned char *chunk,
    qint64 size, unsigned char *out);

} // namespace chunkpeek
} // namespace quillane
