/*
 * Records file system calls made by the test process: same-named C functions for open, write,
 * sync, rename, link and unlink call the C library's version, found with dlsym(RTLD_NEXT), and
 * then, while recording is on and the call succeeded, append a FileCall to a process-wide list
 * guarded by a mutex. startRecording clears the list and turns recording on; stopRecording turns
 * it off and hands the list over. failFolderSyncsWith makes fsync and fdatasync on folders fail
 * with a chosen errno without reaching the real call.
 */
#include "SyscallRecorder.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace quillane::test {
namespace {

// Read on every wrapped call without taking the mutex.
std::atomic_bool g_recording { false };
// 0 means folder syncs are not made to fail.
std::atomic_int g_folderSyncError { 0 };

// Function-local statics are built on first use, so they exist even for calls made before other
// globals are initialised.
std::mutex &callsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<FileCall> &calls()
{
    static std::vector<FileCall> recorded;
    return recorded;
}

// errno is saved and restored because locking and growing the vector can change it, and the
// wrapper's caller reads errno left by the real call.
void record(FileCall call)
{
    if (!g_recording.load())
        return;
    const int savedErrno = errno;
    {
        const std::lock_guard<std::mutex> lock(callsMutex());
        calls().push_back(std::move(call));
    }
    errno = savedErrno;
}

// The C library's own function, looked up once.
template <typename Function> Function next(const char *name)
{
    // RTLD_NEXT skips this object's own definition and finds the next one in lookup order.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// A failing fstat counts as not a folder.
bool isFolder(int fd)
{
    struct stat info { };
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

void recordOpen(int fd, const char *path, int flags)
{
    // Failed opens are not recorded, and the flag is checked before the fstat below so nothing
    // extra runs while recording is off.
    if (fd < 0 || !g_recording.load())
        return;
    FileCall call;
    call.kind = FileCall::Kind::Open;
    call.fd = fd;
    call.path = path;
#ifdef O_TMPFILE
    // O_TMPFILE includes the O_DIRECTORY bit, so all its bits are compared; a plain O_DIRECTORY
    // open does not count as unnamed.
    call.unnamed = (flags & O_TMPFILE) == O_TMPFILE;
#endif
    // An O_TMPFILE open names a folder but returns a file, so it is not tested as one.
    call.folder = !call.unnamed && isFolder(fd);
    record(std::move(call));
}

void recordFd(FileCall::Kind kind, int fd)
{
    FileCall call;
    call.kind = kind;
    call.fd = fd;
    record(std::move(call));
}

void recordPaths(FileCall::Kind kind, const char *from, const char *to = nullptr)
{
    FileCall call;
    call.kind = kind;
    // Null pointers are stored as empty text.
    call.path = from ? from : "";
    call.newPath = to ? to : "";
    record(std::move(call));
}

mode_t modeArgument(int flags, va_list arguments)
{
    // The mode is read only with O_CREAT or O_TMPFILE, when the caller passes one, and read as int
    // because of variadic promotion; otherwise 0 is forwarded.
    bool hasMode = (flags & O_CREAT) != 0;
#ifdef O_TMPFILE
    hasMode = hasMode || (flags & O_TMPFILE) == O_TMPFILE;
#endif
    return hasMode ? mode_t(va_arg(arguments, int)) : 0;
}

// A failed folder sync, when a test asks for one.
bool failFolderSync(int fd)
{
    // Only folder descriptors fail, and the injected failure is not recorded as a Sync.
    const int error = g_folderSyncError.load();
    if (error == 0 || !isFolder(fd))
        return false;
    errno = error;
    return true;
}

} // namespace

void startRecording()
{
    const std::lock_guard<std::mutex> lock(callsMutex());
    // Cleared under the lock before the flag goes on, so no earlier calls are returned.
    calls().clear();
    g_recording = true;
}

std::vector<FileCall> stopRecording()
{
    g_recording = false;
    const std::lock_guard<std::mutex> lock(callsMutex());
    // Moves the list out; startRecording clears what is left before the next use.
    return std::move(calls());
}

void failFolderSyncsWith(int error)
{
    g_folderSyncError = error;
}

} // namespace quillane::test

using quillane::test::FileCall;
using namespace quillane::test;

extern "C" {

// Each open wrapper forwards a mode even when none was given, and records the path as passed; for
// the at forms it is relative to dirfd, which is not kept.
int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    const int fd = real(path, flags, mode);
    recordOpen(fd, path, flags);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    const int fd = real(path, flags, mode);
    recordOpen(fd, path, flags);
    return fd;
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    const int fd = real(dirfd, path, flags, mode);
    recordOpen(fd, path, flags);
    return fd;
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    const int fd = real(dirfd, path, flags, mode);
    recordOpen(fd, path, flags);
    return fd;
}

ssize_t write(int fd, const void *data, size_t size)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    const ssize_t written = real(fd, data, size);
    // Only writes that moved at least one byte are recorded, and only the descriptor, not the
    // data.
    if (written > 0)
        recordFd(FileCall::Kind::Write, fd);
    return written;
}

ssize_t pwrite64(int fd, const void *data, size_t size, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    const ssize_t written = real(fd, data, size, offset);
    if (written > 0)
        recordFd(FileCall::Kind::Write, fd);
    return written;
}

ssize_t writev(int fd, const struct iovec *vectors, int count)
{
    static const auto real = next<ssize_t (*)(int, const struct iovec *, int)>("writev");
    const ssize_t written = real(fd, vectors, count);
    if (written > 0)
        recordFd(FileCall::Kind::Write, fd);
    return written;
}

int fsync(int fd)
{
    // Checked before the real call, so an injected folder sync failure never reaches the C
    // library.
    if (failFolderSync(fd))
        return -1;
    static const auto real = next<int (*)(int)>("fsync");
    const int result = real(fd);
    if (result == 0)
        recordFd(FileCall::Kind::Sync, fd);
    return result;
}

int fdatasync(int fd)
{
    if (failFolderSync(fd))
        return -1;
    static const auto real = next<int (*)(int)>("fdatasync");
    const int result = real(fd);
    if (result == 0)
        recordFd(FileCall::Kind::Sync, fd);
    return result;
}

int rename(const char *from, const char *to)
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    const int result = real(from, to);
    // Only successful renames are recorded, with both paths as passed.
    if (result == 0)
        recordPaths(FileCall::Kind::Rename, from, to);
    return result;
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    // The directory descriptors are dropped; relative paths are kept as given.
    const int result = real(fromDir, from, toDir, to);
    if (result == 0)
        recordPaths(FileCall::Kind::Rename, from, to);
    return result;
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    static const auto real = next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    const int result = real(fromDir, from, toDir, to, flags);
    if (result == 0)
        recordPaths(FileCall::Kind::Rename, from, to);
    return result;
}

int link(const char *from, const char *to)
{
    static const auto real = next<int (*)(const char *, const char *)>("link");
    const int result = real(from, to);
    if (result == 0)
        recordPaths(FileCall::Kind::Link, from, to);
    return result;
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static const auto real = next<int (*)(int, const char *, int, const char *, int)>("linkat");
    const int result = real(fromDir, from, toDir, to, flags);
    if (result == 0)
        recordPaths(FileCall::Kind::Link, from, to);
    return result;
}

int unlink(const char *path)
{
    static const auto real = next<int (*)(const char *)>("unlink");
    const int result = real(path);
    // An unlink keeps only its path; the second path stays empty.
    if (result == 0)
        recordPaths(FileCall::Kind::Unlink, path);
    return result;
}

int unlinkat(int dirfd, const char *path, int flags)
{
    static const auto real = next<int (*)(int, const char *, int)>("unlinkat");
    const int result = real(dirfd, path, flags);
    if (result == 0)
        recordPaths(FileCall::Kind::Unlink, path);
    return result;
}

} // extern "C"
