// Throughput of file encryption and decryption on a 64 MiB file with the key
// derivation left out, beside `openssl enc -aes-256-ctr` on the same file, and
// the time of one key derivation at the cost new files get.

#include "cardsafe/FileCryptRun.h"
#include "cardsafe/clsCrypto.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace quillane;

namespace {
constexpr int kMiB = 1024 * 1024;
constexpr int kSize = 64 * kMiB;
constexpr int kRounds = 3;
constexpr double kTarget = 0.7;

// Best of a few rounds, in seconds.
double best(const std::function<bool()> &round)
{
    double fastest = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!round())
            return -1;
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e9);
    }
    return fastest;
}

bool runOpenssl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

void row(const char *what, double seconds, double reference = 0)
{
    if (seconds < 0) {
        std::printf("  %-44s failed\n", what);
        return;
    }
    const double rate = kSize / double(kMiB) / seconds;
    if (reference > 0)
        std::printf("  %-44s %8.1f ms %8.0f MiB/s  %.2fx openssl%s\n", what, seconds * 1e3, rate,
            reference / seconds, reference / seconds >= kTarget ? "" : "  (below the 0.7x target)");
    else
        std::printf("  %-44s %8.1f ms %8.0f MiB/s\n", what, seconds * 1e3, rate);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0)
        return 1;
    QTemporaryDir dir;
    const QString plainPath = dir.filePath("plain.bin");
    const QString workPath = dir.filePath("work.ccf");
    const QString opensslPath = dir.filePath("openssl.out");

    QByteArray content(kSize, Qt::Uninitialized);
    randombytes_buf(content.data(), std::size_t(content.size()));
    QFile plain(plainPath);
    if (!plain.open(QIODevice::WriteOnly) || plain.write(content) != content.size())
        return 1;
    plain.close();
    const auto reset = [&] {
        QFile::remove(workPath);
        return QFile::copy(plainPath, workPath);
    };
    const CryptoReporter report = [](const CryptoMessage &message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
    };

    // The key derivation at its least cost takes microseconds.
    clsCrypto::setKdfCostForTesting({ 1, 8 });

    std::printf("cardsafe: 64 MiB, key derivation excluded, best of %d\n", kRounds);
    const QString key = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    const QString iv = QStringLiteral("0102030405060708090a0b0c0d0e0f10");
    const double opensslEncrypt = best([&] {
        return runOpenssl(
            { "enc", "-aes-256-ctr", "-K", key, "-iv", iv, "-in", plainPath, "-out", opensslPath });
    });
    const double opensslDecrypt = best([&] {
        return runOpenssl({ "enc", "-d", "-aes-256-ctr", "-K", key, "-iv", iv, "-in", opensslPath, "-out",
            dir.filePath("openssl.back") });
    });
    row("openssl enc -aes-256-ctr, file to file", opensslEncrypt);
    row("openssl enc -d -aes-256-ctr, file to file", opensslDecrypt);

    double fileEncrypt = 1e9;
    double fileDecrypt = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        if (!reset())
            return 1;
        QElapsedTimer timer;
        timer.start();
        if (FileCryptRun::encrypt(workPath, "password", report).outcome != FileCryptRun::Outcome::Replaced)
            return 1;
        fileEncrypt = std::min(fileEncrypt, timer.nsecsElapsed() / 1e9);
        timer.restart();
        if (FileCryptRun::decrypt(workPath, "password", report).outcome != FileCryptRun::Outcome::Replaced)
            return 1;
        fileDecrypt = std::min(fileDecrypt, timer.nsecsElapsed() / 1e9);
    }
    row("encrypt in place, file to file", fileEncrypt, opensslEncrypt);
    row("decrypt in place, file to file", fileDecrypt, opensslDecrypt);

    QByteArray sealed;
    const double memoryEncrypt = best([&] {
        clsCrypto crypto(report);
        crypto.setPassword("password");
        crypto.setInBuffer(content);
        const bool ok = crypto.HashFile() && crypto.GeneratePasswordKey() && crypto.EncryptFileData();
        sealed = crypto.OutBuffer();
        return ok;
    });
    const double memoryDecrypt = best([&] {
        clsCrypto crypto(report);
        crypto.setPassword("password");
        crypto.setInBuffer(sealed);
        return crypto.GeneratePasswordKey() && crypto.DecryptFileData() && crypto.OutBuffer() == content;
    });
    row("engine encrypt, in memory", memoryEncrypt);
    row("engine decrypt, in memory", memoryDecrypt);

    // The two parts of the engine's work that no implementation can skip:
    // the record's MD5 digest and the cipher itself, one after the other.
    const double md5
        = best([&] { return QCryptographicHash::hash(content, QCryptographicHash::Md5).size() == 16; });
    QByteArray cipherText(content.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, Qt::Uninitialized);
    const double aead = best([&] {
        unsigned char key[crypto_aead_xchacha20poly1305_ietf_KEYBYTES] = {};
        unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES] = {};
        unsigned long long length = 0;
        return crypto_aead_xchacha20poly1305_ietf_encrypt(
                   reinterpret_cast<unsigned char *>(cipherText.data()), &length,
                   reinterpret_cast<const unsigned char *>(content.constData()), content.size(), nullptr, 0,
                   nullptr, nonce, key)
            == 0;
    });
    row("of which MD5 of the content", md5);
    row("of which XChaCha20-Poly1305", aead);

    clsCrypto::setKdfCostForTesting({});
    const KdfCost cost = clsCrypto::defaultKdfCost();
    const double kdf = best([&] {
        clsCrypto crypto(report);
        crypto.setPassword("password");
        return crypto.GeneratePasswordKey() && crypto.EncryptMessageData();
    });
    std::printf("  %-44s %8.1f ms\n",
        qPrintable(QStringLiteral("key derivation (Argon2id, %1 passes, %2 MiB)")
                       .arg(cost.opsLimit)
                       .arg(cost.memLimitKiB / 1024)),
        kdf * 1e3);
    return 0;
}
