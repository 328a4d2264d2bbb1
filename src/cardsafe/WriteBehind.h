#pragma once

#include "cardsafe/StreamBuffer.h"

#include <QtGlobal>

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QIODevice;

namespace quillane {

// Writes filled buffers to a device on a thread of its own while the caller
// fills the next ones, so that sealing and writing overlap; a file's disk
// starts on each batch at once. Only that thread touches the device from
// construction until finish() or destruction.
class WriteBehind {
public:
    WriteBehind(QIODevice &out, qint64 bufferSize);
    // Drops what is still queued and waits for the write under way.
    ~WriteBehind();
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;

    // The next buffer to fill, once one is free; nullptr once a write failed.
    StreamBuffer *freeBuffer();
    // Queues the buffer freeBuffer() gave with its first size bytes to write.
    void submit(qint64 size);
    // Waits until everything queued is written; false if a write failed.
    bool finish();

private:
    static constexpr int kDepth = 4;

    void writeQueued();

    QIODevice &m_out;
    const int m_handle; // -1 unless the device is a file
    std::array<std::unique_ptr<StreamBuffer>, kDepth> m_buffers;
    std::array<qint64, kDepth> m_sizes {};

    std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_submitted = 0; // buffers queued so far
    qint64 m_written = 0; // of which written
    bool m_failed = false;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once everything above is ready
};

} // namespace quillane
