/*
 * Watches one folder through a single inotify descriptor and turns what it reports into a
 * changed() signal. The constructor opens the descriptor and attaches a Qt read notifier to it,
 * and watch() replaces the one watch on it. When the descriptor is readable, readChanges() drains
 * every queued event and emits once if any event was the watch's own or the queue overflowed. If
 * the descriptor cannot be opened, nothing is ever watched and watch() returns false for any
 * non-empty folder.
 */
#include "history/FolderWatch.h"

#include <QFile>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace quillane {
namespace {

// IN_ONLYDIR makes the watch fail on a path that is not a directory.
constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY
    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FolderWatch::FolderWatch(QObject *parent)
    : QObject(parent)
{
    // Nonblocking, so readChanges can read until the queue is empty without stalling the event
    // loop.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatch::readChanges);
}

FolderWatch::~FolderWatch()
{
    delete m_notifier; // before its descriptor closes
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderWatch::watch(const QString &folder)
{
    // The same folder is a no-op only while its watch still stands; after IN_IGNORED cleared
    // m_watch, a fresh watch is added.
    if (folder == m_folder && (m_watch >= 0 || folder.isEmpty()))
        return true;
    unwatch();
    m_folder = folder;
    // An empty folder succeeds with nothing watched; a missing descriptor fails.
    if (folder.isEmpty() || m_fd < 0)
        return folder.isEmpty();
    m_watch = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kChanges);
    return m_watch >= 0;
}

void FolderWatch::unwatch()
{
    if (m_watch >= 0)
        inotify_rm_watch(m_fd, m_watch);
    m_watch = -1;
    m_folder.clear();
}

void FolderWatch::readChanges()
{
    // Only whether something changed matters, not what: the events are
    // drained and told as one.
    alignas(struct inotify_event) char buffer[16 * 1024];
    bool any = false;
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
                const bool ours = event->wd == m_watch;
                // The folder went (deleted, renamed, unmounted): its watch is gone too.
                if (ours && (event->mask & IN_IGNORED))
                    m_watch = -1;
                any = any || ours || (event->mask & IN_Q_OVERFLOW);
                at += ssize_t(sizeof(struct inotify_event) + event->len);
            }
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    if (any)
        emit changed();
}

} // namespace quillane
