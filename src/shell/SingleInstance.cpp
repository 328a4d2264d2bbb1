#include "shell/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace quillane {

SingleInstance::SingleInstance(const QString &lockPath)
    : m_lock(std::make_unique<QLockFile>(lockPath))
{
    // A crashed holder is recognised by its dead process id at once; the age
    // limit only matters for a holder that hangs, which we never take over.
    m_lock->setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}

QString SingleInstance::defaultLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/quillane.lock");
}

} // namespace quillane
