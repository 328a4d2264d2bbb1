#pragma once

#include "cardsafe/EncryptedFileHeader.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

class QIODevice;

namespace quillane {

using StreamKey = std::array<unsigned char, 32>;

// What a caller may follow and stop of a run; both optional.
struct StreamHooks {
    std::function<void(qint64 bytesRead)> progress; // after every batch of chunks
    const std::atomic_bool *cancel = nullptr; // looked at between batches

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// What a caller knows of the content's format, only to word a refusal: from
// the content's first probeSize bytes, the least length the whole content
// has, or nullopt when they do not begin that format. The bytes may be ones
// that failed their check; only the answer leaves the function.
struct StreamContentFormat {
    qsizetype probeSize = 0;
    std::function<std::optional<qint64>(QByteArrayView firstBytes)> leastLength;

    bool known() const { return probeSize > 0 && leastLength; }
};

// The content of a version 2 file: a crypto_secretstream_xchacha20poly1305
// stream of chunks of 64 KiB of content (the last one shorter, possibly empty,
// and tagged final, so a cut-off file is told from a whole one). The file's
// header is the first chunk's associated data: no byte of it can change
// unnoticed. Memory stays a few chunk buffers whatever the content's size.
class StreamCipher {
public:
    static constexpr qint64 kChunkSize = 64 * 1024;
    static constexpr qint64 kSealedChunkSize = kChunkSize + 17;

    enum class Status {
        Ok,
        Cancelled,
        ReadFailed,
        WriteFailed,
        FirstChunkRefused, // wrong key, or header or first chunk changed
        FirstChunkChanged, // right key (the content's start reads as its format), first chunk changed
        LaterChunkRefused, // right key, content changed after the first chunk
        Incomplete, // the stream ends before its final chunk, or the file was cut inside a chunk
        DataAfterEnd, // bytes follow the final chunk
    };

    // Fills in header's stream part, writes the header and then the sealed
    // content of in to out.
    static Status encrypt(QIODevice &in, QIODevice &out, const StreamKey &key, EncryptedFileHeader &header,
        const StreamHooks &hooks = {});

    // Reads the sealed content that follows the header from in (positioned
    // just after it) and writes the content to out. headerBytes is the
    // header as it stands in the file.
    //
    // The format keeps no length, so a file cut inside a chunk is told from
    // a changed one by what its refused last chunk reads as unchecked (none
    // of which is written): tagged as followed by more, it was cut; so it
    // was when it holds less content than format says the start announces.
    // A refused first chunk proves the key only when its content begins as
    // format says; else it stays FirstChunkRefused.
    static Status decrypt(QIODevice &in, QIODevice &out, const StreamKey &key, const QByteArray &headerBytes,
        const StreamHooks &hooks = {}, const StreamContentFormat &format = {});

    // The size of the sealed content (header excluded) for a content size.
    static qint64 sealedSize(qint64 contentSize);
};

} // namespace quillane
