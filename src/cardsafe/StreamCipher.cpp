#include "cardsafe/StreamCipher.h"

#include "fieldfile/WholeFileWrite.h"

#include <QIODevice>

#include <sodium.h>

#include <algorithm>
#include <tuple>
#include <memory>

namespace quillane {
namespace {
using State = crypto_secretstream_xchacha20poly1305_state;

constexpr qint64 kTagBytes = crypto_secretstream_xchacha20poly1305_ABYTES;
// Chunks read, sealed or opened, and written at a time: fewer system calls.
constexpr qint64 kChunksPerBatch = 16;

static_assert(crypto_secretstream_xchacha20poly1305_KEYBYTES == std::tuple_size_v<StreamKey>);
static_assert(crypto_secretstream_xchacha20poly1305_HEADERBYTES == EncryptedFileHeader::kNonceSize);
static_assert(StreamCipher::kSealedChunkSize == StreamCipher::kChunkSize + kTagBytes);

// A buffer left uninitialised: a fresh page costs a fault, which on some
// virtual machines is dear, so only the bytes used are ever touched, and only
// those are wiped at the end.
class Buffer {
public:
    explicit Buffer(qint64 size)
        : m_bytes(new unsigned char[std::size_t(size)])
        , m_size(size)
    {
    }
    ~Buffer() { sodium_memzero(m_bytes.get(), std::size_t(m_used)); }
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;

    unsigned char *data() { return m_bytes.get(); }
    qint64 size() const { return m_size; }
    void used(qint64 bytes) { m_used = std::max(m_used, bytes); }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    qint64 m_size;
    qint64 m_used = 0;
};

// Units (chunks) per batch: all of a short input, else a whole batch.
qint64 batchUnits(const QIODevice &in, qint64 unit)
{
    return std::clamp<qint64>(std::max<qint64>(in.bytesAvailable(), 0) / unit + 1, 1, kChunksPerBatch);
}

// Reads until the buffer is full or the input ends; the count, or -1.
qint64 readFull(QIODevice &in, Buffer &buffer)
{
    qint64 filled = 0;
    while (filled < buffer.size()) {
        const qint64 got = in.read(reinterpret_cast<char *>(buffer.data()) + filled, buffer.size() - filled);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += got;
    }
    buffer.used(filled);
    return filled;
}

bool writeAll(QIODevice &out, Buffer &buffer, qint64 size)
{
    return writeFully(out, reinterpret_cast<const char *>(buffer.data()), size);
}

bool cancelled(const StreamHooks &hooks)
{
    return hooks.cancel && hooks.cancel->load(std::memory_order_relaxed);
}

// Wipes the stream's state when a run ends, however it ends.
struct StateWiper {
    State *state;
    ~StateWiper() { sodium_memzero(state, sizeof *state); }
};

// Reads the input in batches, one batch ahead so that each knows whether it
// is the last, hands each to transform (which fills output and says how much)
// and writes the result. done counts the input bytes already consumed.
template <typename Transform>
StreamCipher::Status pumpBatches(QIODevice &in, QIODevice &out, std::array<Buffer, 2> &input, Buffer &output,
    qint64 done, const StreamHooks &hooks, const Transform &transform)
{
    using Status = StreamCipher::Status;
    int current = 0;
    qint64 currentSize = readFull(in, input[current]);
    while (currentSize >= 0) {
        if (cancelled(hooks))
            return Status::Cancelled;
        const qint64 nextSize = currentSize < input[current].size() ? 0 : readFull(in, input[1 - current]);
        if (nextSize < 0)
            break;
        const bool last = nextSize == 0;
        qint64 produced = 0;
        const Status status = transform(input[current].data(), currentSize, last, produced);
        if (status != Status::Ok)
            return status;
        if (!writeAll(out, output, produced))
            return Status::WriteFailed;
        done += currentSize;
        if (hooks.progress)
            hooks.progress(done);
        if (last)
            return Status::Ok;
        current = 1 - current;
        currentSize = nextSize;
    }
    return Status::ReadFailed;
}
} // namespace

qint64 StreamCipher::sealedSize(qint64 contentSize)
{
    const qint64 chunks = std::max<qint64>(1, (contentSize + kChunkSize - 1) / kChunkSize);
    return contentSize + chunks * kTagBytes;
}

StreamCipher::Status StreamCipher::encrypt(
    QIODevice &in, QIODevice &out, const StreamKey &key, EncryptedFileHeader &header, const StreamHooks &hooks)
{
    State state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, header.nonce.data(), key.data());
    const QByteArray head = header.serialize();
    if (!writeFully(out, head.constData(), head.size()))
        return Status::WriteFailed;

    const qint64 units = batchUnits(in, kChunkSize);
    std::array<Buffer, 2> plain { Buffer(units * kChunkSize), Buffer(units * kChunkSize) };
    Buffer sealed(units * kSealedChunkSize);
    StateWiper wiper { &state };
    bool first = true;
    return pumpBatches(in, out, plain, sealed, 0, hooks,
        [&](const unsigned char *batch, qint64 size, bool last, qint64 &sealedLength) {
            // An empty input still gets its one (empty) final chunk.
            qint64 at = 0;
            do {
                const qint64 chunk = std::min(kChunkSize, size - at);
                const bool finalChunk = last && at + chunk == size;
                unsigned long long length = 0;
                crypto_secretstream_xchacha20poly1305_push(&state, sealed.data() + sealedLength, &length, batch + at,
                    chunk, first ? reinterpret_cast<const unsigned char *>(head.constData()) : nullptr,
                    first ? head.size() : 0,
                    finalChunk ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                               : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
                first = false;
                sealedLength += qint64(length);
                at += chunk;
            } while (at < size);
            return Status::Ok;
        });
}

StreamCipher::Status StreamCipher::decrypt(
    QIODevice &in, QIODevice &out, const StreamKey &key, const QByteArray &headerBytes, const StreamHooks &hooks)
{
    State state;
    const auto *streamHeader = reinterpret_cast<const unsigned char *>(headerBytes.constData())
        + EncryptedFileHeader::kSize - EncryptedFileHeader::kNonceSize;
    crypto_secretstream_xchacha20poly1305_init_pull(&state, streamHeader, key.data());

    const qint64 units = batchUnits(in, kSealedChunkSize);
    std::array<Buffer, 2> sealed { Buffer(units * kSealedChunkSize), Buffer(units * kSealedChunkSize) };
    Buffer plain(units * kChunkSize);
    StateWiper wiper { &state };
    bool first = true;
    return pumpBatches(in, out, sealed, plain, qint64(headerBytes.size()), hooks,
        [&](const unsigned char *batch, qint64 size, bool last, qint64 &plainLength) {
            // Only the first batch can be empty: a header with no chunk at all.
            if (size == 0)
                return Status::Incomplete;
            qint64 at = 0;
            while (at < size) {
                const qint64 piece = std::min(kSealedChunkSize, size - at);
                const bool lastPiece = last && at + piece == size;
                unsigned long long length = 0;
                unsigned char tag = 0;
                if (crypto_secretstream_xchacha20poly1305_pull(&state, plain.data() + plainLength, &length, &tag,
                        batch + at, piece,
                        first ? reinterpret_cast<const unsigned char *>(headerBytes.constData()) : nullptr,
                        first ? headerBytes.size() : 0)
                    != 0)
                    return first ? Status::FirstChunkRefused : Status::LaterChunkRefused;
                const bool finalTag = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
                if (finalTag && !lastPiece)
                    return Status::DataAfterEnd;
                if (lastPiece && !finalTag)
                    return Status::Incomplete;
                first = false;
                plainLength += qint64(length);
                plain.used(plainLength);
                at += piece;
            }
            return Status::Ok;
        });
}

} // namespace quillane
