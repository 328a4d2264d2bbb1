#include "fieldfile/BoundedFileRead.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {
namespace {

// Longer than any clock tick or file system time resolution (two seconds on
// FAT): a file changed within this of a look is read again at the next one.
constexpr qint64 kSettleNs = 3'000'000'000;

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp stampOf(const struct stat &status)
{
    FileStamp stamp;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    stamp.modifiedNs = nanoseconds(status.st_mtim);
    stamp.changedNs = nanoseconds(status.st_ctim);
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    stamp.settled = nanoseconds(now) - stamp.changedNs > kSettleNs;
    return stamp;
}

QString reasonOf(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("No such file.");
    case EACCES:
        return QStringLiteral("Permission denied.");
    default:
        return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    }
}

BoundedFileRead failed(BoundedFileRead::Failure failure, const QString &reason, qint64 size = -1)
{
    BoundedFileRead result;
    result.failure = failure;
    result.reason = reason;
    result.size = size;
    return result;
}

BoundedFileRead tooLarge(qint64 size, qint64 maximumSize)
{
    return failed(BoundedFileRead::Failure::TooLarge,
        QStringLiteral("The file is %1 long; no file of this kind is longer than %2.")
            .arg(byteCountText(size), byteCountText(maximumSize)),
        size);
}

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

FileStamp FileStamp::of(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return stampOf(status);
}

BoundedFileRead readBoundedFile(const QString &path, qint64 maximumSize)
{
    // Non-blocking: opening a pipe that has no writer would wait for one.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        return failed(error == ENOENT ? BoundedFileRead::Failure::Missing : BoundedFileRead::Failure::Unreadable,
            reasonOf(error));
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return failed(BoundedFileRead::Failure::Unreadable, reasonOf(errno));
    if (!S_ISREG(status.st_mode))
        return failed(BoundedFileRead::Failure::NotAFile, QStringLiteral("Not a regular file."));
    const qint64 size = qint64(status.st_size);
    if (maximumSize >= 0 && size > maximumSize)
        return tooLarge(size, maximumSize);

    // The size is only what the file had at the look; it may grow or shrink
    // while it is read, and never more than the limit (and one byte to see
    // that it was passed) is taken in.
    const qint64 limit = maximumSize >= 0 ? maximumSize + 1 : std::numeric_limits<qint64>::max();
    constexpr qint64 kStep = 1 << 20;
    BoundedFileRead result;
    result.size = size;
    QByteArray &bytes = result.bytes;
    // One byte past the size: the read that returns none shows the end.
    // Without a limit the size is no promise: room is made as bytes come.
    constexpr qint64 kUnlimitedReserve = qint64(64) << 20;
    bytes.reserve(qsizetype(qMin(size + 1, maximumSize >= 0 ? limit : kUnlimitedReserve)));
    for (;;) {
        const qint64 expected = qint64(bytes.size()) <= size ? size + 1 - qint64(bytes.size()) : kStep;
        const qint64 room = qMin(limit - qint64(bytes.size()), qMin(expected, kStep));
        if (room <= 0)
            break;
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(room));
        const ssize_t got = ::read(fd.get(), bytes.data() + before, size_t(room));
        if (got < 0 && errno == EINTR) {
            bytes.resize(before);
            continue;
        }
        if (got < 0) {
            const int error = errno;
            return failed(BoundedFileRead::Failure::Unreadable, reasonOf(error), size);
        }
        bytes.resize(before + qsizetype(got));
        if (got == 0)
            break;
    }
    if (maximumSize >= 0 && bytes.size() > maximumSize)
        return tooLarge(bytes.size(), maximumSize);
    return result;
}

QString byteCountText(qint64 bytes)
{
    return QStringLiteral("%1 bytes").arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(bytes));
}

} // namespace quillane
