#include "fieldfile/DurableSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quillane {
namespace {

int syncFolder(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // A file system that cannot sync a folder (EINVAL) keeps no separate
    // folder data to lose: there is nothing more to do for it.
    return error == EINVAL ? 0 : error;
}

} // namespace

QString commitDurably(QSaveFile &file)
{
    if (!file.commit())
        return saveFailureReason(file);
    // Saved through a link, the new file is in the folder of the link's target.
    const QString saved = QFileInfo(file.fileName()).canonicalFilePath();
    const QString reason = syncFolderOf(saved.isEmpty() ? file.fileName() : saved);
    return reason.isEmpty() ? QString() : replacedButNotOnDisk(reason);
}

QString saveFailureReason(const QFileDevice &file)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return QStringLiteral("Not all of the data could be written.");
}

QString syncFolderOf(const QString &path)
{
    const int error = syncFolder(QFileInfo(path).absolutePath());
    return error == 0 ? QString() : qt_error_string(error);
}

QString removeDurably(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::unlink(name.constData()) != 0)
        return errno == ENOENT ? QString() : qt_error_string(errno);
    return syncFolderOf(path);
}

QString replacedButNotOnDisk(const QString &reason)
{
    return QStringLiteral("%1. The file may already hold the new content, but it is not safely on disk: "
                          "a power cut could still bring back the old one.")
        .arg(reason);
}

} // namespace quillane
