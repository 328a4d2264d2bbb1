#include "cardsafe/StreamCipher.h"

#include "cardsafe/ChunkPeek.h"
#include "cardsafe/SecretWipe.h"
#include "cardsafe/StreamBuffer.h"
#include "cardsafe/WriteBehind.h"
#include "fieldfile/WholeFileWrite.h"

#include <QIODevice>

#include <sodium.h>

#include <algorithm>
#include <tuple>

namespace quillane {
namespace {
using State = crypto_secretstream_xchacha20poly1305_state;
using Status = StreamCipher::Status;

constexpr qint64 kTagBytes = crypto_secretstream_xchacha20poly1305_ABYTES;
constexpr unsigned char kTagMessage = crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
constexpr unsigned char kTagFinal = crypto_secretstream_xchacha20poly1305_TAG_FINAL;
// Chunks read, sealed or opened, and written at a time: fewer system calls.
constexpr qint64 kChunksPerBatch = 16;

static_assert(crypto_secretstream_xchacha20poly1305_KEYBYTES == std::tuple_size_v<StreamKey>);
static_assert(crypto_secretstream_xchacha20poly1305_HEADERBYTES == EncryptedFileHeader::kNonceSize);
static_assert(StreamCipher::kSealedChunkSize == StreamCipher::kChunkSize + kTagBytes);

// Units (chunks) per batch: all of a short input, else a whole batch.
qint64 batchUnits(const QIODevice &in, qint64 unit)
{
    return std::clamp<qint64>(std::max<qint64>(in.bytesAvailable(), 0) / unit + 1, 1, kChunksPerBatch);
}

// Reads until the buffer is full or the input ends; the count, or -1.
qint64 readFull(QIODevice &in, StreamBuffer &buffer)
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

// The stream's state holds the key: wiped when a run ends, however it ends.
struct WipedState {
    State state;
    WipedState() = default;
    WipedState(const WipedState &) = delete;
    WipedState &operator=(const WipedState &) = delete;
    ~WipedState() { sodium_memzero(&state, sizeof state); }
};

// Reads the input in batches, one batch ahead so that each knows whether it
// is the last, hands each to transform (which fills an output buffer and says
// how much) and queues the result to be written while the next batch is
// transformed. done counts the input bytes already consumed.
template <typename Transform>
Status pumpBatches(QIODevice &in, QIODevice &out, std::array<StreamBuffer, 2> &input, qint64 outputSize,
    qint64 done, const StreamHooks &hooks, const Transform &transform)
{
    WriteBehind writer(out, outputSize);
    int current = 0;
    qint64 currentSize = readFull(in, input[current]);
    while (currentSize >= 0) {
        if (hooks.cancelled())
            return Status::Cancelled;
        const qint64 nextSize = currentSize < input[current].size() ? 0 : readFull(in, input[1 - current]);
        if (nextSize < 0)
            break;
        const bool last = nextSize == 0;
        StreamBuffer *output = writer.freeBuffer();
        if (!output)
            return Status::WriteFailed;
        qint64 produced = 0;
        const Status status = transform(input[current].data(), currentSize, last, *output, produced);
        if (status != Status::Ok)
            return status;
        writer.submit(produced);
        done += currentSize;
        if (hooks.progress)
            hooks.progress(done);
        if (last)
            return writer.finish() ? Status::Ok : Status::WriteFailed;
        current = 1 - current;
        currentSize = nextSize;
    }
    return Status::ReadFailed;
}

// The least content length that an opened first chunk's content announces.
std::optional<qint64> announcedLength(
    const StreamContentFormat &format, const unsigned char *content, qint64 size)
{
    if (!format.known() || size < format.probeSize)
        return std::nullopt;
    return format.leastLength(QByteArrayView(content, format.probeSize));
}

// The same for the content a refused chunk reads as unchecked. Every byte
// after its tag byte may be content: a cut takes the MAC first.
std::optional<qint64> peekedLength(
    const State &state, const unsigned char *chunk, qint64 size, const StreamContentFormat &format)
{
    if (!format.known() || size - 1 < format.probeSize)
        return std::nullopt;
    QByteArray peeked(format.probeSize, Qt::Uninitialized);
    chunkpeek::content(state, chunk, format.probeSize, reinterpret_cast<unsigned char *>(peeked.data()));
    const std::optional<qint64> length = format.leastLength(peeked);
    wipe(peeked);
    return length;
}

// A refused chunk that ends the file: cut, changed, or (the first) opened
// with a wrong key. What it reads as unchecked only chooses among these.
// contentBefore counts the content of the chunks before it; announced is
// what the first chunk's content announced, if it was opened.
Status refusedLastChunk(const State &state, const unsigned char *chunk, qint64 size, bool first,
    qint64 contentBefore, std::optional<qint64> announced, const StreamContentFormat &format)
{
    const unsigned char tag = chunkpeek::tag(state, chunk);
    const bool tagOfOurs = tag == kTagMessage || tag == kTagFinal;
    if (first) {
        // Under a wrong key the content reads as noise: only a start that
        // the format knows proves the key.
        announced = peekedLength(state, chunk, size, format);
        if (!announced || !tagOfOurs)
            return Status::FirstChunkRefused;
    }
    // A cut keeps the tag byte: another tag means the chunk itself changed.
    if (!tagOfOurs)
        return Status::LaterChunkRefused;
    // Only the last chunk is sealed final; a final one cut holds less than
    // the start announced.
    const qint64 canHold = contentBefore + size - kTagBytes;
    if (tag == kTagMessage || (announced && canHold < *announced))
        return Status::Incomplete;
    return first ? Status::FirstChunkChanged : Status::LaterChunkRefused;
}
} // namespace

qint64 StreamCipher::sealedSize(qint64 contentSize)
{
    const qint64 chunks = std::max<qint64>(1, (contentSize + kChunkSize - 1) / kChunkSize);
    return contentSize + chunks * kTagBytes;
}

StreamCipher::Status StreamCipher::encrypt(QIODevice &in, QIODevice &out, const StreamKey &key,
    EncryptedFileHeader &header, const StreamHooks &hooks)
{
    WipedState stream;
    crypto_secretstream_xchacha20poly1305_init_push(&stream.state, header.nonce.data(), key.data());
    const QByteArray head = header.serialize();
    if (!writeFully(out, head.constData(), head.size()))
        return Status::WriteFailed;

    const qint64 units = batchUnits(in, kChunkSize);
    std::array<StreamBuffer, 2> plain { StreamBuffer(units * kChunkSize), StreamBuffer(units * kChunkSize) };
    bool first = true;
    return pumpBatches(in, out, plain, units * kSealedChunkSize, 0, hooks,
        [&](const unsigned char *batch, qint64 size, bool last, StreamBuffer &sealed, qint64 &sealedLength) {
            // An empty input still gets its one (empty) final chunk.
            qint64 at = 0;
            do {
                const qint64 chunk = std::min(kChunkSize, size - at);
                const bool finalChunk = last && at + chunk == size;
                crypto_secretstream_xchacha20poly1305_push(&stream.state, sealed.data() + sealedLength,
                    nullptr, batch + at, std::size_t(chunk),
                    first ? reinterpret_cast<const unsigned char *>(head.constData()) : nullptr,
                    first ? std::size_t(head.size()) : 0,
                    finalChunk ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                               : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
                first = false;
                sealedLength += chunk + kTagBytes;
                at += chunk;
            } while (at < size);
            return Status::Ok;
        });
}

StreamCipher::Status StreamCipher::decrypt(QIODevice &in, QIODevice &out, const StreamKey &key,
    const QByteArray &headerBytes, const StreamHooks &hooks, const StreamContentFormat &format)
{
    WipedState stream;
    const auto *streamHeader = reinterpret_cast<const unsigned char *>(headerBytes.constData())
        + EncryptedFileHeader::kSize - EncryptedFileHeader::kNonceSize;
    crypto_secretstream_xchacha20poly1305_init_pull(&stream.state, streamHeader, key.data());

    const qint64 units = batchUnits(in, kSealedChunkSize);
    std::array<StreamBuffer, 2> sealed { StreamBuffer(units * kSealedChunkSize),
        StreamBuffer(units * kSealedChunkSize) };
    bool first = true;
    qint64 contentDone = 0;
    std::optional<qint64> announced; // by the first chunk's content, under format
    return pumpBatches(in, out, sealed, units * kChunkSize, qint64(headerBytes.size()), hooks,
        [&](const unsigned char *batch, qint64 size, bool last, StreamBuffer &plain, qint64 &plainLength) {
            // Only the first batch can be empty: a header with no chunk at all.
            if (size == 0)
                return Status::Incomplete;
            qint64 at = 0;
            while (at < size) {
                const qint64 piece = std::min(kSealedChunkSize, size - at);
                const bool lastPiece = last && at + piece == size;
                unsigned char tag = 0;
                if (crypto_secretstream_xchacha20poly1305_pull(&stream.state, plain.data() + plainLength,
                        nullptr, &tag, batch + at, std::size_t(piece),
                        first ? reinterpret_cast<const unsigned char *>(headerBytes.constData()) : nullptr,
                        first ? std::size_t(headerBytes.size()) : 0)
                    != 0) {
                    // No chunk is shorter than its tag: the file was cut.
                    if (piece <= kTagBytes)
                        return Status::Incomplete;
                    if (!lastPiece)
                        return first ? Status::FirstChunkRefused : Status::LaterChunkRefused;
                    return refusedLastChunk(
                        stream.state, batch + at, piece, first, contentDone, announced, format);
                }
                const bool finalTag = tag == kTagFinal;
                if (finalTag && !lastPiece)
                    return Status::DataAfterEnd;
                if (lastPiece && !finalTag)
                    return Status::Incomplete;
                if (first)
                    announced = announcedLength(format, plain.data() + plainLength, piece - kTagBytes);
                first = false;
                contentDone += piece - kTagBytes;
                plainLength += piece - kTagBytes;
                plain.used(plainLength);
                at += piece;
            }
            return Status::Ok;
        });
}

} // namespace quillane
