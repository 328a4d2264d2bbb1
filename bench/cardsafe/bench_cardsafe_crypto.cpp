// File encryption and decryption in place on a 64 MiB file, key derivation
// left out, beside `age` on the same file; the peak resident growth of a run
// over a 256 MiB file; the time of one key derivation at the cost new files get.

#include "cardsafe/FileCryptRun.h"
#include "cardsafe/clsCrypto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace quillane;

namespace {
constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kSize = 64 * kMiB;
constexpr qint64 kLargeSize = 256 * kMiB;
constexpr int kRounds = 3;
constexpr KdfCost kCheapest { 1, 8 };

// Best of a few rounds, in seconds; a round that prepares runs untimed first.
double best(const std::function<bool()> &prepare, const std::function<bool()> &round)
{
    double fastest = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        if (prepare && !prepare())
            return -1;
        QElapsedTimer timer;
        timer.start();
        if (!round())
            return -1;
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e9);
    }
    return fastest;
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

void row(const char *what, double seconds, qint64 size, const char *peer = nullptr, double peerSeconds = 0)
{
    if (seconds < 0) {
        std::printf("  %-40s failed\n", what);
        return;
    }
    std::printf("  %-40s %8.1f ms %7.0f MiB/s", what, seconds * 1e3, size / double(kMiB) / seconds);
    if (peer && peerSeconds > 0)
        std::printf("   %.2fx %s's time%s", seconds / peerSeconds, peer,
            seconds <= peerSeconds ? "" : "  (above the 1.0x goal)");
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

    std::printf("cardsafe: 64 MiB in place (written durably), key derivation excluded, best of %d\n", kRounds);
    const double encrypt = best(reset, [&] { return replaced(FileCryptRun::encrypt(workPath, "password", report)); });
    const QString sealedPath = dir.filePath("sealed.ccf");
    QFile::remove(sealedPath);
    if (!QFile::copy(workPath, sealedPath))
        return 1;
    const double decrypt = best([&] { QFile::remove(workPath); return QFile::copy(sealedPath, workPath); },
        [&] { return replaced(FileCryptRun::decrypt(workPath, "password", report)); });

    const QString age = QStandardPaths::findExecutable(QStringLiteral("age"));
    const QString ageKeygen = QStandardPaths::findExecutable(QStringLiteral("age-keygen"));
    double ageEncrypt = -1;
    double ageDecrypt = -1;
    if (!age.isEmpty() && !ageKeygen.isEmpty()) {
        const QString identity = dir.filePath("age.key");
        QByteArray recipient;
        if (!runTool(ageKeygen, { "-o", identity }) || !runTool(ageKeygen, { "-y", identity }, &recipient))
            return 1;
        const QString ageOut = dir.filePath("age.out");
        const QString ageBack = dir.filePath("age.back");
        ageEncrypt = best({}, [&] {
            return runTool(age, { "-e", "-r", QString::fromLatin1(recipient.trimmed()), "-o", ageOut, plainPath });
        });
        ageDecrypt = best({}, [&] { return runTool(age, { "-d", "-i", identity, "-o", ageBack, ageOut }); });
        row("age -e -r, file to file", ageEncrypt, kSize);
        row("age -d -i, file to file", ageDecrypt, kSize);
    } else {
        std::printf("  age not installed (apt-get install age): comparison with age skipped\n");
    }
    row("encrypt in place", encrypt, kSize, "age", ageEncrypt);
    row("decrypt in place", decrypt, kSize, "age", ageDecrypt);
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
    const double kdf = best({}, [&] {
        clsCrypto crypto(report);
        crypto.setPassword("password");
        return crypto.GeneratePasswordKey() && crypto.EncryptMessageData();
    });
    std::printf("  %-40s %8.1f ms  (goal 300-1000 ms)\n",
        qPrintable(QStringLiteral("key derivation (Argon2id, %1 passes, %2 MiB)")
                       .arg(cost.opsLimit)
                       .arg(cost.memLimitKiB / 1024)),
        kdf * 1e3);
    return 0;
}
