#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace quillane {

// Syncs a file that is still being written, on a thread of its own, each time
// it is asked to: the disk then takes the data while more is prepared, and
// the sync before the file is committed has little left to wait for. The
// first failure is kept, since a later sync of the same file may no longer
// report it.
class BackgroundSync {
public:
    explicit BackgroundSync(int handle);
    // As stop().
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync &) = delete;
    BackgroundSync &operator=(const BackgroundSync &) = delete;

    // Asks for a sync once the one under way, if any, is done.
    void request();
    // Waits for the syncs asked for; then the errno of the first that
    // failed, or 0.
    int stop();

private:
    void syncRequested();

    const int m_handle;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_requested = false;
    bool m_stopping = false;
    int m_error = 0;
    std::thread m_thread; // last: starts once everything above is ready
};

} // namespace quillane
