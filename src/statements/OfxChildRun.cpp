/*
 * Runs libofx in a forked child and collects its record stream through a pipe. The parent first
 * takes the process-wide libofx mutex, polling every 50 ms so the progress callback can cancel the
 * wait, then forks. The child sends stdout and stderr to /dev/null, points TMPDIR at a scratch
 * folder and writes its records to the pipe. The parent polls the pipe, counts whole transaction
 * records for progress, and on cancel kills and reaps the child and discards what it read. At end
 * of stream, the child's exit status decides failure.
 */
#include "statements/OfxChildRun.h"

#include "statements/OfxLibraryRun.h"
#include "statements/OfxRecords.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillane {
namespace {

constexpr int kPollMilliseconds = 50;

// Loops over short writes and retries on EINTR. Any other failure exits the child with code 3,
// which the parent reports as an abnormal end.
void writeAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ::_exit(3);
        done += std::size_t(written);
    }
}

// _exit, not exit, so the child runs none of the parent's atexit handlers or static destructors.
[[noreturn]] void childMain(int out, const QByteArray &path, const QByteArray &scratch)
{
    const int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
    }
    ::setenv("TMPDIR", scratch.constData(), 1);
    runLibofx(path.constData(), [out](const std::string &record) { writeAll(out, record); });
    ::_exit(0);
}

void endChild(pid_t child)
{
    ::kill(child, SIGKILL);
    // Reaps the killed child, retrying when a signal interrupts the wait.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool keepGoing(const StatementProgress &progress, qint64 done)
{
    // With no progress callback nothing is ever cancelled; done is the number of transactions
    // counted so far.
    return !progress || progress(done);
}

} // namespace

OfxChildOutcome runLibofxInChild(const QString &path, const StatementProgress &progress)
{
    OfxChildOutcome outcome;
    // The scratch folder is removed when this function returns, after the child has been reaped.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        outcome.failure = QStringLiteral("no temporary folder for libofx (%1)").arg(scratch.errorString());
        return outcome;
    }
    // Encoded in the parent before the fork, so the child only passes ready-made bytes on.
    const QByteArray pathBytes = QFile::encodeName(path);
    const QByteArray scratchBytes = QFile::encodeName(scratch.path());

    // One libofx reading at a time; waiting for another can be cancelled too.
    std::unique_lock<std::timed_mutex> lock(libofxMutex(), std::defer_lock);
    while (!lock.try_lock_for(std::chrono::milliseconds(kPollMilliseconds))) {
        if (!keepGoing(progress, 0)) {
            outcome.cancelled = true;
            return outcome;
        }
    }

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        outcome.failure = QStringLiteral("no pipe for libofx (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return outcome;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        outcome.failure = QStringLiteral("libofx could not be started (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return outcome;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        childMain(pipeEnds[1], pathBytes, scratchBytes);
    }
    ::close(pipeEnds[1]);
    const int in = pipeEnds[0];

    OfxRecordCount counted;
    char buffer[65536];
    for (;;) {
        pollfd waiting{in, POLLIN, 0};
        // The 50 ms timeout lets progress be checked even while the child writes nothing.
        const int ready = ::poll(&waiting, 1, kPollMilliseconds);
        if (ready > 0) {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got == 0)
                break;
            if (got > 0) {
                outcome.records.append(buffer, qsizetype(got));
                // Counting resumes at wholeBytes. A record split across two reads is skipped the
                // first time and counted once the rest arrives, so each transaction is counted
                // once.
                const OfxRecordCount more = countOfxRecords(outcome.records, counted.wholeBytes);
                counted.wholeBytes = more.wholeBytes;
                counted.transactions += more.transactions;
            } else if (errno != EINTR && errno != EAGAIN) {
                // A read error other than EINTR or EAGAIN ends the stream; the exit status below
                // then decides.
                break;
            }
        }
        if (!keepGoing(progress, counted.transactions)) {
            endChild(child);
            ::close(in);
            outcome.cancelled = true;
            outcome.records.clear();
            return outcome;
        }
    }
    ::close(in);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Killed by a signal gives its number. A nonzero exit, such as writeAll's 3, gives the plain
    // message. The lock is released only after this reaping.
    if (WIFSIGNALED(status))
        outcome.failure = QStringLiteral("libofx stopped while reading the file (signal %1)").arg(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        outcome.failure = QStringLiteral("libofx stopped while reading the file");
    return outcome;
}

} // namespace quillane
