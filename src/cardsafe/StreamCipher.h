#pragma once

#include "cardsafe/EncryptedFileHeader.h"

#include <QByteArray>

#include <array>
#include <atomic>
#include <functional>

class QIODevice;

namespace quillane {

using StreamKey = std::array<unsigned char, 32>;

// What a caller may follow and stop of a run; both optional.
struct StreamHooks {
    std::function<void(qint64 bytesRead)> progress; // after every batch of chunks
    const std::atomic_bool *cancel = nullptr; // looked at between batches

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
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
        LaterChunkRefused, // right key, content changed after the first chunk
        Incomplete, // the stream ends before its final chunk, or inside a chunk that was not the final one
        DataAfterEnd, // bytes follow the final chunk
    };

    // Fills in header's stream part, writes the header and then the sealed
    // content of in to out.
    static Status encrypt(QIODevice &in, QIODevice &out, const StreamKey &key, EncryptedFileHeader &header,
        const StreamHooks &hooks = {});

    // Reads the sealed content that follows the header from in (positioned
    // just after it) and writes the content to out. headerBytes is the
    // header as it stands in the file.
    static Status decrypt(QIODevice &in, QIODevice &out, const StreamKey &key, const QByteArray &headerBytes,
        const StreamHooks &hooks = {});

    // The size of the sealed content (header excluded) for a content size.
    static qint64 sealedSize(qint64 contentSize);
};

} // namespace quillane
