/*
 * Hands filled buffers to a writer thread through a ring of kDepth slots that share one mutex and
 * one condition variable. The caller repeats freeBuffer(), fills the buffer, then submit(size),
 * and ends with finish(); the thread writes slot m_written % kDepth in submission order. Both
 * counters only grow, and the wait in freeBuffer() keeps their difference at most kDepth, so the
 * slot being filled is never the one being written. A failed write sets m_failed, ends the thread
 * and wakes every waiter.
 */
#include "cardsafe/WriteBehind.h"

#include "fieldfile/WholeFileWrite.h"

#include <QFileDevice>

#include <fcntl.h>

namespace quillane {
namespace {
// Gives the descriptor that sync_file_range needs, or -1 for a device that is not a QFileDevice (a
// QBuffer, say), so that call is skipped.
int fileHandle(QIODevice &device)
{
    const auto *file = qobject_cast<QFileDevice *>(&device);
    return file ? file->handle() : -1;
}
} // namespace

WriteBehind::WriteBehind(QIODevice &out, qint64 bufferSize)
    : m_out(out)
    , m_handle(fileHandle(out))
{
    for (auto &buffer : m_buffers)
        buffer = std::make_unique<StreamBuffer>(bufferSize);
    // Started last: writeQueued reads m_buffers, so they must exist first.
    m_thread = std::thread([this] { writeQueued(); });
}

WriteBehind::~WriteBehind()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so the thread's wait predicate sees it; the thread returns at its
        // next check and never writes the buffers still queued.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

StreamBuffer *WriteBehind::freeBuffer()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // With kDepth 4, submitted 6 and written 2, all four slots are in use and this waits; once
    // written reaches 3, slot 6 % 4 = 2 is handed out, and the buffer it held has already been
    // written.
    m_changed.wait(lock, [this] { return m_failed || m_submitted - m_written < kDepth; });
    return m_failed ? nullptr : m_buffers[std::size_t(m_submitted % kDepth)].get();
}

void WriteBehind::submit(qint64 size)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The slot freeBuffer() handed out, so submit() must follow a freeBuffer() that returned a
        // buffer.
        const auto slot = std::size_t(m_submitted % kDepth);
        m_buffers[slot]->used(size);
        m_sizes[slot] = size;
        ++m_submitted;
    }
    m_changed.notify_all();
}

bool WriteBehind::finish()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_failed || m_written == m_submitted; });
    return !m_failed;
}

void WriteBehind::writeQueued()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Wakes on stop or when something is queued; on stop, queued buffers are dropped.
        m_changed.wait(lock, [this] { return m_stopping || m_written < m_submitted; });
        if (m_stopping)
            return;
        const auto slot = std::size_t(m_written % kDepth);
        const StreamBuffer &buffer = *m_buffers[slot];
        const qint64 size = m_sizes[slot];
        // Unlocked while writing so the caller can fill and submit other slots; this slot is not
        // handed out again until m_written passes it.
        lock.unlock();
        // The position before the write, where the range handed to sync_file_range starts.
        const qint64 at = m_out.pos();
        const bool written = writeFully(m_out, reinterpret_cast<const char *>(buffer.data()), size);
        // The disk starts on it at once; a sync then finds less to wait for.
        if (written && m_handle >= 0)
            ::sync_file_range(m_handle, at, size, SYNC_FILE_RANGE_WRITE);
        lock.lock();
        if (written)
            ++m_written;
        else
            m_failed = true;
        // Wakes freeBuffer() and finish(), whether a slot came free or the run failed.
        m_changed.notify_all();
        if (m_failed)
            return;
    }
}

} // namespace quillane
