#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace quillane {

// Tells whether another copy of the application is running, by holding a lock
// file for the whole run. A lock left by a crashed run is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString &lockPath = defaultLockPath());

    // True when this process holds (or has just taken) the lock.
    bool acquire();

    static QString defaultLockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace quillane
