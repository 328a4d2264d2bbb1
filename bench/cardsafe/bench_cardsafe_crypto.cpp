// File encryption and decryption in place on a 64 MiB file, key derivation
// left out, beside `age` on the same file: age followed by a sync of its
// output's data (durable, as our run is) and plain age; the peak resident
// growth of a run over a 256 MiB file; the time of one key derivation at the
// cost new files get.

#include "cardsafe/FileCryptRun.h"
#include "cardsafe/clsCrypto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace quillane;

namespace {
constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kSize = 64 * kMiB;
constexpr qint64 kLargeSize = 256 * kMiB;
constexpr int kRounds = 7;
constexpr KdfCost kCheapest { 1, 8 };

// One side's round: what it needs done untimed first, and the timed work.
struct Round {
    std::function<bool()> prepare;
    std::function<bool()> run;
};

// Times of each side's rounds, in seconds, sorted.
struct Times {
    std::vector<double> ours;
    std::vector<double> durablePeer;
    std::vector<double> peer;
};

// Rounds of ours and of the peers' (where there are any) in turn: the disk
// slows down as a run goes on, and all should meet it alike. Each round
// starts on a quiet system, with nothing of the last one (our freeing of the
// replaced file, the peer's unsynced output) still going. Empty on failure.
Times inTurn(const Round &ours, const Round &durablePeer = {}, const Round &peer = {})
{
    const auto timed = [](const Round &round, std::vector<double> &times) {
        if (round.prepare && !round.prepare())
            return false;
        QThreadPool::globalInstance()->waitForDone();
        ::sync();
        QElapsedTimer timer;
        timer.start();
        if (!round.run())
            return false;
        times.push_back(timer.nsecsElapsed() / 1e9);
        return true;
    };
    Times times;
    for (int i = 0; i < kRounds; ++i)
        if (!timed(ours, times.ours) || (durablePeer.run && !timed(durablePeer, times.durablePeer))
            || (peer.run && !timed(peer, times.peer)))
            return {};
    for (std::vector<double> *side : { &times.ours, &times.durablePeer, &times.peer })
        std::sort(side->begin(), side->end());
    return times;
}

double median(const std::vector<double> &sorted)
{
    return sorted[sorted.size() / 2];
}

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (output)
        *output = process.readAllStandardOutput();
    return ok;
}

bool writeFile(const QString &path, qint64 size)
{
    QByteArray block(kMiB, Qt::Uninitialized);
    randombytes_buf(block.data(), std::size_t(block.size()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qint64 written = 0; written < size; written += block.size())
        if (file.write(block) != block.size())
            return false;
    return true;
}

// A line of /proc/self/status in KiB: VmRSS (resident now) or VmHWM (peak).
long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field)) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

const CryptoReporter report = [](const CryptoMessage &message) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
};

bool replaced(const FileCryptRun::Result &result)
{
    return result.outcome == FileCryptRun::Outcome::Replaced;
}

// Best and median of a side's times.
void row(const char *what, const std::vector<double> &times, qint64 size)
{
    if (times.empty()) {
        std::printf("  %-34s failed\n", what);
        return;
    }
    const double best = times.front();
    std::printf("  %-34s best %6.1f ms, median %6.1f ms %6.0f MiB/s\n", what, best * 1e3, median(times) * 1e3,
        size / double(kMiB) / best);
}

// Our time as a share of a peer's, best against best (and median against
// median); goal 0 prints the ratio for information only.
void ratio(const char *what, const std::vector<double> &ours, const char *peer,
    const std::vector<double> &peerTimes, double goal = 0)
{
    if (ours.empty() || peerTimes.empty())
        return;
    const double best = ours.front() / peerTimes.front();
    std::printf(
        "    %-32s %.2fx %s's time (median %.2fx)", what, best, peer, median(ours) / median(peerTimes));
    if (goal > 0)
        std::printf("  goal <= %.1fx%s", goal, best <= goal ? "" : ": ABOVE THE GOAL");
    std::printf("\n");
}

// Run in a process of its own, so nothing else has raised its peak: the
// growth of the peak resident size over an encryption and a decryption in
// place of a 256 MiB file, with the default key derivation or the cheapest.
int measurePeak(const QString &path, bool defaultCost)
{
    clsCrypto::setKdfCostForTesting(defaultCost ? KdfCost {} : kCheapest);
    const long before = statusKiB("VmRSS");
    if (!replaced(FileCryptRun::encrypt(path, "password", report))
        || !replaced(FileCryptRun::decrypt(path, "password", report)))
        return 1;
    std::printf("%ld\n", statusKiB("VmHWM") - before);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0)
        return 1;
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == "--peak")
        return measurePeak(arguments[2], arguments[3] == "default");

    QTemporaryDir dir;
    const QString plainPath = dir.filePath("plain.bin");
    const QString workPath = dir.filePath("work.ccf");
    if (!writeFile(plainPath, kSize))
        return 1;
    const auto reset = [&] {
        QFile::remove(workPath);
        return QFile::copy(plainPath, workPath);
    };
    clsCrypto::setKdfCostForTesting(kCheapest);

    const QString age = QStandardPaths::findExecutable(QStringLiteral("age"));
    const QString ageKeygen = QStandardPaths::findExecutable(QStringLiteral("age-keygen"));
    const QString identity = dir.filePath("age.key");
    const QString ageOut = dir.filePath("age.out");
    const QString ageBack = dir.filePath("age.back");
    QByteArray recipient;
    const QString sync = QStandardPaths::findExecutable(QStringLiteral("sync"));
    Round ageEncrypt;
    Round ageDecrypt;
    Round durableAgeEncrypt;
    Round durableAgeDecrypt;
    if (!age.isEmpty() && !ageKeygen.isEmpty()) {
        if (!runTool(ageKeygen, { "-o", identity }) || !runTool(ageKeygen, { "-y", identity }, &recipient))
            return 1;
        // age writes a fresh file each time: its best case, with no old
        // content to free.
        ageEncrypt = { [&] { return !QFile::exists(ageOut) || QFile::remove(ageOut); },
            [&] {
                return runTool(
                    age, { "-e", "-r", QString::fromLatin1(recipient.trimmed()), "-o", ageOut, plainPath });
            } };
        ageDecrypt = { [&] { return !QFile::exists(ageBack) || QFile::remove(ageBack); },
            [&] {
                return runTool(age, { "-d", "-i", identity, "-o", ageBack, ageOut });
            } };
        // Like with like: our run ends with the new file on disk, so age's
        // output is synced to disk too, in the same timed round.
        const auto durable = [&](const Round &plain, const QString &output) {
            return Round { plain.prepare, [&sync, plain, output] {
                              return plain.run() && runTool(sync, { "--data", output });
                          } };
        };
        if (!sync.isEmpty()) {
            durableAgeEncrypt = durable(ageEncrypt, ageOut);
            durableAgeDecrypt = durable(ageDecrypt, ageBack);
        }
    }

    std::printf("cardsafe: 64 MiB in place (written durably), key derivation excluded, %d rounds\n", kRounds);
    const Times encrypt
        = inTurn({ reset, [&] { return replaced(FileCryptRun::encrypt(workPath, "password", report)); } },
            durableAgeEncrypt, ageEncrypt);
    const QString sealedPath = dir.filePath("sealed.ccf");
    QFile::remove(sealedPath);
    if (!QFile::copy(workPath, sealedPath))
        return 1;
    const Times decrypt
        = inTurn({ [&] {
                      QFile::remove(workPath);
                      return QFile::copy(sealedPath, workPath);
                  },
                     [&] { return replaced(FileCryptRun::decrypt(workPath, "password", report)); } },
            durableAgeDecrypt, ageDecrypt);

    if (ageEncrypt.run) {
        row("age -e -r && sync --data (durable)", encrypt.durablePeer, kSize);
        row("age -d -i && sync --data (durable)", decrypt.durablePeer, kSize);
        row("age -e -r, file to file", encrypt.peer, kSize);
        row("age -d -i, file to file", decrypt.peer, kSize);
    } else {
        std::printf("  age not installed (apt-get install age): comparison with age skipped\n");
    }
    row("encrypt in place", encrypt.ours, kSize);
    ratio("against durable age", encrypt.ours, "durable age", encrypt.durablePeer, 0.8);
    ratio("against plain age", encrypt.ours, "plain age", encrypt.peer);
    row("decrypt in place", decrypt.ours, kSize);
    ratio("against durable age", decrypt.ours, "durable age", decrypt.durablePeer, 0.8);
    ratio("against plain age", decrypt.ours, "plain age", decrypt.peer);
    QFile::remove(workPath);
    QFile::remove(sealedPath);
    QFile::remove(plainPath);

    const QString largePath = dir.filePath("large.bin");
    if (!writeFile(largePath, kLargeSize))
        return 1;
    const KdfCost cost = clsCrypto::defaultKdfCost();
    for (const bool defaultCost : { false, true }) {
        QByteArray growth;
        if (!runTool(QCoreApplication::applicationFilePath(),
                { "--peak", largePath, defaultCost ? "default" : "cheapest" }, &growth))
            return 1;
        const double growthMiB = growth.trimmed().toLong() / 1024.0;
        const double bound = (defaultCost ? cost.memLimitKiB / 1024.0 : 0) + 16;
        std::printf("  %-40s %8.1f MiB  (bound %.0f MiB: key derivation + 16 MiB)%s\n",
            defaultCost ? "peak RSS growth, 256 MiB, default key" : "peak RSS growth, 256 MiB, cheapest key",
            growthMiB, bound, growthMiB <= bound ? "" : "  ABOVE THE BOUND");
    }

    clsCrypto::setKdfCostForTesting({});
    const Times kdf = inTurn({ {}, [&] {
                                  clsCrypto crypto(report);
                                  crypto.setPassword("password");
                                  return crypto.GeneratePasswordKey() && crypto.EncryptMessageData();
                              } });
    if (kdf.ours.empty())
        return 1;
    std::printf("  %-40s %8.1f ms  (goal 300-1000 ms)\n",
        qPrintable(QStringLiteral("key derivation (Argon2id, %1 passes, %2 MiB)")
                       .arg(cost.opsLimit)
                       .arg(cost.memLimitKiB / 1024)),
        kdf.ours.front() * 1e3);
    return 0;
}
