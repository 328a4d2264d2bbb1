/*
 * Decides where an export's bytes go and then writes them there. inspect sorts a name into a new
 * file, a regular file to replace, a stream, or a refusal. write calls inspect again just before
 * writing, so the choice rests on what stands there at that moment. Files are written through a
 * QSaveFile and committed only once the whole export has succeeded. Pipes and character devices
 * are opened without creating or truncating and written into directly, and named descriptors such
 * as /dev/stdout are duplicated rather than reopened.
 */
#include "export/ExportOutput.h"

#include "fieldfile/DurableSave.h"
#include "fieldfile/SavedFileKind.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {
namespace {

// The descriptor a name such as /dev/stdout or /dev/fd/3 stands for, or -1.
// Written through that descriptor, the output keeps its offset and mode
// (appending, for one), as a shell's redirection set them.
int descriptorNamedBy(const QString &fileName)
{
    if (fileName == QLatin1String("/dev/stdout"))
        return STDOUT_FILENO;
    if (fileName == QLatin1String("/dev/stderr"))
        return STDERR_FILENO;
    // Matches /dev/fd/N and /proc/self/fd/N. At most nine digits are taken, so the number always
    // fits an int: /dev/fd/3 gives 3.
    static const QRegularExpression numbered(QStringLiteral("^/(?:dev|proc/self)/fd/(\\d{1,9})$"));
    const QRegularExpressionMatch match = numbered.match(fileName);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Two names are the same file when device and inode agree, which also catches hard links and any
// other path to it.
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}


// Opens a pipe or device to write into it as it is: no O_CREAT, no O_TRUNC.
// A pipe without a reader is waited for without blocking, so whoever waits
// can stop.
int openStream(const QString &fileName, const std::function<bool()> &stillWanted)
{
    const QByteArray name = QFile::encodeName(fileName);
    for (;;) {
        // Opened write-only with O_NONBLOCK, a FIFO with no reader fails at once with ENXIO
        // instead of blocking. With no O_CREAT, a name that has vanished since inspect fails
        // rather than being made.
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        // Any error other than a missing reader is final, and errno is left set for the caller's
        // message.
        if (errno != ENXIO)
            return -1;
        // Without stillWanted this loop polls every 20 ms until a reader appears.
        if (stillWanted && !stillWanted()) {
            errno = ECANCELED;
            return -1;
        }
        ::usleep(20000);
    }
}

QString writeStream(int fd, const QString &fileName, const std::function<QString(QIODevice &)> &write)
{
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        // The reason is taken before the descriptor is closed, because close may change errno.
        const QString reason = fd < 0 ? qt_error_string(errno) : file.errorString();
        if (fd >= 0)
            ::close(fd);
        return QStringLiteral("%1: cannot be written: %2").arg(QDir::toNativeSeparators(fileName), reason);
    }
    // With AutoCloseHandle the QFile closes fd when it goes, so the caller must pass a descriptor
    // it owns.
    return write(file);
}

QString writeWhole(const QString &fileName, const std::function<QString(QIODevice &)> &write)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    // Unbuffered: a buffered QSaveFile can take a short write for success.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("%1: cannot be written: %2").arg(shown, file.errorString());
    const QString error = write(file);
    if (!error.isEmpty()) {
        // Discarding the temporary file leaves any file of that name exactly as it was.
        file.cancelWriting();
        return error;
    }
    const QString reason = commitDurably(file);
    return reason.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(shown, reason);
}

} // namespace

ExportOutput ExportOutput::refused(const QString &fileName, const QString &why)
{
    ExportOutput output;
    output.m_way = Way::Refused;
    output.m_error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), why);
    return output;
}

ExportOutput ExportOutput::inspect(const QString &fileName, const QStringList &inputFiles)
{
    ExportOutput output;
    // /dev/fd/N names are recognised before any stat, because they are written through the
    // descriptor itself.
    if (descriptorNamedBy(fileName) >= 0) {
        output.m_way = Way::Stream;
        return output;
    }
    const QByteArray name = QFile::encodeName(fileName);
    struct stat link {};
    // lstat tells whether the name itself exists; the stat below follows a link to its target.
    if (::lstat(name.constData(), &link) != 0) {
        if (errno != ENOENT)
            return refused(fileName, QStringLiteral("cannot be written: %1").arg(qt_error_string(errno)));
        output.m_way = Way::NewFile;
        return output;
    }
    struct stat target {};
    if (::stat(name.constData(), &target) != 0) {
        if (errno == ELOOP)
            return refused(fileName, QStringLiteral("is a link that leads round in a loop; nothing was written"));
        if (errno != ENOENT)
            return refused(fileName, QStringLiteral("cannot be written: %1").arg(qt_error_string(errno)));
        output.m_way = Way::NewFile; // a link to nothing: its target is made
        return output;
    }
    if (S_ISDIR(target.st_mode))
        return refused(fileName, QStringLiteral("is a folder; name a file to write"));
    if (S_ISFIFO(target.st_mode) || S_ISCHR(target.st_mode)) {
        output.m_way = Way::Stream;
        return output;
    }
    // Sockets and block devices are refused here.
    if (!S_ISREG(target.st_mode))
        return refused(fileName, QStringLiteral("is neither a file, a pipe nor a character device; nothing was written"));

    // An input that cannot be stat'ed is skipped. Comparing device and inode refuses the target
    // even when it is reached by another path.
    for (const QString &input : inputFiles) {
        struct stat read {};
        if (::stat(QFile::encodeName(input).constData(), &read) == 0 && sameFile(read, target))
            return refused(fileName,
                           QStringLiteral("is one of the files being exported (%1); an export never writes over "
                                          "what it reads")
                               .arg(QDir::toNativeSeparators(input)));
    }
    // Kinds this program saves are refused. TooShort, Other and Unreadable fall through and may be
    // replaced.
    switch (const SavedFileKind kind = savedFileKindOf(fileName)) {
    case SavedFileKind::RegisterPage:
    case SavedFileKind::CardTable:
    case SavedFileKind::Calibration:
    case SavedFileKind::OtherFieldFile:
    case SavedFileKind::DamagedFieldFile:
    case SavedFileKind::Encrypted:
        return refused(fileName, QStringLiteral("is %1; an export never replaces a file this program saved")
                                     .arg(savedFileKindName(kind)));
    case SavedFileKind::TooShort:
    case SavedFileKind::Other:
    case SavedFileKind::Unreadable:
        break;
    }
    output.m_way = Way::ReplaceFile;
    return output;
}

QString ExportOutput::write(const QString &fileName, const QStringList &inputFiles,
                            const std::function<QString(QIODevice &)> &write, const std::function<bool()> &stillWanted)
{
    // Inspecting again here means an earlier check in the dialog cannot go stale before the write.
    const ExportOutput output = inspect(fileName, inputFiles);
    switch (output.way()) {
    case Way::Refused:
        return output.error();
    case Way::Stream: {
        const int named = descriptorNamedBy(fileName);
        // The named descriptor is duplicated close-on-exec, so closing the QFile closes only the
        // duplicate and stdout stays open. A failed dup gives -1, which writeStream reports.
        const int fd = named >= 0 ? ::fcntl(named, F_DUPFD_CLOEXEC, 0) : openStream(fileName, stillWanted);
        return writeStream(fd, fileName, write);
    }
    case Way::NewFile:
    case Way::ReplaceFile:
        return writeWhole(fileName, write);
    }
    // Reached only for a Way value outside the enum.
    return {};
}

} // namespace quillane
