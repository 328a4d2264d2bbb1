/*
 * Runs fdatasync on one file handle from a worker thread whenever request() sets a flag; the mutex
 * guards both flags and the kept error, and stop() joins the thread and returns the first errno
 * seen.
 */
#include "cardsafe/BackgroundSync.h"

#include <cerrno>

#include <unistd.h>

namespace quillane {

BackgroundSync::BackgroundSync(int handle)
    : m_handle(handle)
    , m_thread([this] { syncRequested(); })
{
}

BackgroundSync::~BackgroundSync()
{
    stop();
}

void BackgroundSync::request()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_requested = true;
    }
    m_changed.notify_one();
}

int BackgroundSync::stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    // A second call, as from the destructor after an explicit stop, finds the thread joined and
    // just returns the kept error.
    if (m_thread.joinable())
        m_thread.join();
    return m_error;
}

void BackgroundSync::syncRequested()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_requested; });
        // A request still pending when stop() is called gets synced before the thread ends; after
        // a failure no further sync runs.
        if (!m_requested || m_error != 0)
            return; // stopped with nothing asked, or already failed
        m_requested = false;
        // The lock is released during the sync so request() never waits on the disk, and requests
        // made meanwhile merge into one next sync.
        lock.unlock();
        const int error = ::fdatasync(m_handle) == 0 ? 0 : errno;
        lock.lock();
        m_error = error;
    }
}

} // namespace quillane
