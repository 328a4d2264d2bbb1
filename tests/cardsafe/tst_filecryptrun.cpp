#include "CryptoTestSupport.h"
#include "LegacyWriter.h"
#include "WholeFileWriter.h"
#include "cardsafe/FileCryptRun.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QCryptographicHash>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <sys/resource.h>

using namespace quillane;
using namespace quillane::test;

using Outcome = FileCryptRun::Outcome;
Q_DECLARE_METATYPE(FileCryptRun::Outcome)

namespace {
constexpr QFile::Permissions kModeBits(0x7077); // owner, group, others
constexpr QFile::Permissions kMode600 = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kMode640 = kMode600 | QFile::ReadGroup;
constexpr QFile::Permissions kMode644 = kMode640 | QFile::ReadOther;
constexpr QFile::Permissions kMode400 = QFile::ReadOwner;
constexpr QFile::Permissions kMode444 = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;

// Whether the file holds size bytes, all zero but for each mark's offset
// written as text at that offset.
bool holdsMarks(const QString &path, qint64 size, const QList<qint64> &marks)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != size)
        return false;
    constexpr qint64 kBlock = 4 * 1024 * 1024;
    QByteArray expected;
    for (qint64 at = 0; at < size; at += kBlock) {
        const QByteArray block = file.read(kBlock);
        expected.fill('\0', int(std::min(kBlock, size - at)));
        for (const qint64 mark : marks) {
            const QByteArray text = QByteArray::number(mark);
            for (int i = 0; i < text.size(); ++i)
                if (mark + i >= at && mark + i < at + expected.size())
                    expected[int(mark + i - at)] = text[i];
        }
        if (block != expected)
            return false;
    }
    return true;
}

} // namespace

class TestFileCryptRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void roundTripKeepsPermissions_data();
    void roundTripKeepsPermissions();
    void failureLeavesFileUnchanged_data();
    void failureLeavesFileUnchanged();
    void failedWriteLeavesFileUnchanged();
    void streamDamageLeavesFileUnchanged();
    void olderFormatsDecrypt_data();
    void olderFormatsDecrypt();
    void cancelledRunLeavesFileUnchanged_data();
    void cancelledRunLeavesFileUnchanged();
    void progressReachesFileSize();
    void sparseFileBeyondFourGiBRoundTrips();

private:
    void verifyOnlyFileLeft();

private:
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileCryptRun::initTestCase()
{
    clsCrypto::setKdfCostForTesting(kTestKdfCost);
}

void TestFileCryptRun::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath("Cards.ccf");
}

void TestFileCryptRun::roundTripKeepsPermissions_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QFile::Permissions>("mode");
    QTest::newRow("card file, 0600") << QByteArray("[Cards]\r\nName1=Visa\r\n") << kMode600;
    QTest::newRow("0640") << noise(5000, 3) << kMode640;
    QTest::newRow("0644") << QByteArray("x") << kMode644;
    const int chunk = int(StreamCipher::kChunkSize);
    QTest::newRow("empty") << QByteArray() << kMode600;
    QTest::newRow("a chunk less a byte") << noise(chunk - 1, 4) << kMode600;
    QTest::newRow("a chunk") << noise(chunk, 5) << kMode600;
    QTest::newRow("a chunk and a byte") << noise(chunk + 1, 6) << kMode600;
    QTest::newRow("several chunks") << noise(7 * chunk + 3, 7) << kMode600;
    // Bigger than the buffers of a batch of chunks, several times over.
    QTest::newRow("3 MiB and a bit") << noise(3 * 1024 * 1024 + 12345, 8) << kMode600;
}

void TestFileCryptRun::roundTripKeepsPermissions()
{
    QFETCH(QByteArray, content);
    QFETCH(QFile::Permissions, mode);
    writeBytes(m_path, content);
    QVERIFY(QFile::setPermissions(m_path, mode));
    CryptoMessages messages;

    QCOMPARE(FileCryptRun::encrypt(m_path, "secret", messages.reporter()).outcome, Outcome::Replaced);
    const QByteArray encrypted = readBytes(m_path);
    QVERIFY(encrypted != content);
    QVERIFY(encrypted.startsWith("QLNCRYPT\x02"));
    QCOMPARE(encrypted.size(), EncryptedFileHeader::kSize + StreamCipher::sealedSize(content.size()));
    QCOMPARE(QFile::permissions(m_path) & kModeBits, mode);

    QCOMPARE(FileCryptRun::decrypt(m_path, "secret", messages.reporter()).outcome, Outcome::Replaced);
    QCOMPARE(readBytes(m_path), content);
    QCOMPARE(QFile::permissions(m_path) & kModeBits, mode);
    QVERIFY(messages.seen.isEmpty());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "Cards.ccf" });
}

void TestFileCryptRun::failureLeavesFileUnchanged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QFile::Permissions>("mode");
    QTest::addColumn<bool>("encrypting");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("engineMessages");

    clsCrypto::setKdfCostForTesting(kTestKdfCost);
    CryptoMessages messages;
    const QByteArray encrypted = engineEncrypt("Visa 4111 1111 1111 1111", "secret", messages);
    QByteArray flipped = encrypted;
    flipped[70] = char(flipped[70] ^ 0x10);
    const QByteArray legacy = legacyEncrypt("secret", legacyRecord("Amex"));

    QTest::newRow("wrong password") << encrypted << kMode600 << false << "public" << Outcome::Refused << 1;
    QTest::newRow("password differs in case")
        << encrypted << kMode600 << false << "Secret" << Outcome::Refused << 1;
    QTest::newRow("flipped bit") << flipped << kMode600 << false << "secret" << Outcome::Refused << 1;
    QTest::newRow("truncated") << encrypted.chopped(3) << kMode600 << false << "secret" << Outcome::Refused
                               << 1;
    QTest::newRow("plain text") << QByteArray("Name1=Visa\r\n") << kMode644 << false << "secret"
                                << Outcome::Refused << 1;
    QTest::newRow("older file, wrong password")
        << legacy << kMode600 << false << "Secret" << Outcome::Refused << 1;
    QByteArray hostile = encrypted;
    hostile[14 + 2] = 0x10; // 1 GiB of memory: refused before any derivation
    QTest::newRow("hostile header") << hostile << kMode600 << false << "secret" << Outcome::Refused << 1;
    QTest::newRow("read-only, encrypt")
        << QByteArray("Name1=Visa\r\n") << kMode444 << true << "secret" << Outcome::ReadOnly << 0;
    QTest::newRow("read-only, decrypt")
        << encrypted << kMode400 << false << "secret" << Outcome::ReadOnly << 0;
}

void TestFileCryptRun::failureLeavesFileUnchanged()
{
    QFETCH(QByteArray, file);
    QFETCH(QFile::Permissions, mode);
    QFETCH(bool, encrypting);
    QFETCH(QString, password);
    QFETCH(Outcome, outcome);
    QFETCH(int, engineMessages);
    writeBytes(m_path, file);
    QVERIFY(QFile::setPermissions(m_path, mode));
    CryptoMessages messages;

    const FileCryptRun::Result result = encrypting
        ? FileCryptRun::encrypt(m_path, password, messages.reporter())
        : FileCryptRun::decrypt(m_path, password, messages.reporter());
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(messages.seen.size(), engineMessages);
    QCOMPARE(readBytes(m_path), file);
    QCOMPARE(QFile::permissions(m_path) & kModeBits, mode);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "Cards.ccf" });
}

// A file size limit makes the new file's write fail even for root.
void TestFileCryptRun::failedWriteLeavesFileUnchanged()
{
    const QByteArray content("Name1=Visa\r\n");
    writeBytes(m_path, content);
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);

    CryptoMessages messages;
    const FileCryptRun::Result result = FileCryptRun::encrypt(m_path, "secret", messages.reporter());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(result.outcome, Outcome::Unwritable);
    QVERIFY(!result.reason.isEmpty());
    QVERIFY(messages.seen.isEmpty());
    QCOMPARE(readBytes(m_path), content);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "Cards.ccf" });
}

void TestFileCryptRun::verifyOnlyFileLeft()
{
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "Cards.ccf" });
}

void TestFileCryptRun::streamDamageLeavesFileUnchanged()
{
    for (const StreamDamage &damage : streamDamages()) {
        writeBytes(m_path, damage.file);
        CryptoMessages messages;
        const FileCryptRun::Result result
            = FileCryptRun::decrypt(m_path, damage.password, messages.reporter());
        QVERIFY2(result.outcome == Outcome::Refused, damage.name);
        QVERIFY2(messages.seen.size() == 1, damage.name);
        QVERIFY2(messages.seen[0].text == damage.message.text, damage.name);
        QCOMPARE(messages.seen[0].title, damage.message.title);
        QCOMPARE(messages.seen[0].information, damage.message.information);
        QVERIFY2(readBytes(m_path) == damage.file, damage.name);
        verifyOnlyFileLeft();
    }
}

void TestFileCryptRun::olderFormatsDecrypt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("content");
    const QByteArray card("[Cards]\r\nName1=Visa\r\n");
    QTest::newRow("version 1") << wholeFileEncrypt(legacyRecord(card), "secret", kTestKdfCost) << card;
    QTest::newRow("version 1, empty") << wholeFileEncrypt(legacyRecord({}), "secret", kTestKdfCost)
                                      << QByteArray();
    QTest::newRow("Windows provider") << legacyEncrypt("secret", legacyRecord(card)) << card;
    // An empty content comes back as the empty file.
    QTest::newRow("Windows provider, empty") << legacyEncrypt("secret", legacyRecord({})) << QByteArray();
}

void TestFileCryptRun::olderFormatsDecrypt()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, content);
    writeBytes(m_path, file);
    CryptoMessages messages;
    QCOMPARE(FileCryptRun::decrypt(m_path, "secret", messages.reporter()).outcome, Outcome::Replaced);
    QCOMPARE(readBytes(m_path), content);
    QVERIFY(messages.seen.isEmpty());
    verifyOnlyFileLeft();
}

void TestFileCryptRun::cancelledRunLeavesFileUnchanged_data()
{
    QTest::addColumn<bool>("encrypting");
    QTest::addColumn<bool>("beforeStream"); // or after the first batch
    QTest::newRow("encrypt, before the stream") << true << true;
    QTest::newRow("encrypt, during the stream") << true << false;
    QTest::newRow("decrypt, before the stream") << false << true;
    QTest::newRow("decrypt, during the stream") << false << false;
}

void TestFileCryptRun::cancelledRunLeavesFileUnchanged()
{
    QFETCH(bool, encrypting);
    QFETCH(bool, beforeStream);
    const QByteArray content = noise(3 * 1024 * 1024, 17);
    CryptoMessages messages;
    const QByteArray file = encrypting ? content : engineEncrypt(content, "secret", messages);
    writeBytes(m_path, file);
    std::atomic_bool cancel(beforeStream);
    StreamHooks hooks;
    hooks.cancel = &cancel;
    hooks.progress = [&cancel](qint64) { cancel = true; };

    const FileCryptRun::Result result = encrypting ? FileCryptRun::encrypt(m_path, "secret", messages.reporter(), hooks)
                                                   : FileCryptRun::decrypt(m_path, "secret", messages.reporter(), hooks);
    QCOMPARE(result.outcome, Outcome::Cancelled);
    QVERIFY(messages.seen.isEmpty());
    QCOMPARE(readBytes(m_path), file);
    verifyOnlyFileLeft();
}

void TestFileCryptRun::progressReachesFileSize()
{
    const QByteArray content = noise(2 * 1024 * 1024 + 7, 23);
    writeBytes(m_path, content);
    QList<qint64> seen;
    StreamHooks hooks;
    hooks.progress = [&seen](qint64 done) { seen.append(done); };
    CryptoMessages messages;
    QCOMPARE(FileCryptRun::encrypt(m_path, "secret", messages.reporter(), hooks).outcome, Outcome::Replaced);
    QVERIFY(seen.size() >= 3);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QCOMPARE(seen.last(), qint64(content.size()));

    const qint64 encryptedSize = QFileInfo(m_path).size();
    seen.clear();
    QCOMPARE(FileCryptRun::decrypt(m_path, "secret", messages.reporter(), hooks).outcome, Outcome::Replaced);
    QCOMPARE(seen.last(), encryptedSize);
    QCOMPARE(readBytes(m_path), content);
}

// Sizes and positions past 2 and 4 GiB; the sparse original costs no disk
// until it is encrypted.
void TestFileCryptRun::sparseFileBeyondFourGiBRoundTrips()
{
    const qint64 size = (qint64(4) << 30) + 3 * StreamCipher::kChunkSize + 11;
    const qint64 sealedSize = EncryptedFileHeader::kSize + StreamCipher::sealedSize(size);
    if (QStorageInfo(m_dir->path()).bytesAvailable() < 2 * sealedSize + (qint64(1) << 30))
        QSKIP("Not enough free disk space for a file beyond 4 GiB");
    const QList<qint64> marks { 0, (qint64(2) << 30) - 3, (qint64(4) << 30) - 5, (qint64(4) << 30) + 70000 };
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const qint64 at : marks)
            QVERIFY(file.seek(at) && file.write(QByteArray::number(at)) > 0);
        QVERIFY(file.resize(size));
    }
    QVERIFY(holdsMarks(m_path, size, marks));
    CryptoMessages messages;

    QCOMPARE(FileCryptRun::encrypt(m_path, "secret", messages.reporter()).outcome, Outcome::Replaced);
    QCOMPARE(QFileInfo(m_path).size(), sealedSize);
    QCOMPARE(FileCryptRun::decrypt(m_path, "secret", messages.reporter()).outcome, Outcome::Replaced);
    QVERIFY(holdsMarks(m_path, size, marks));
    QVERIFY(messages.seen.isEmpty());
    verifyOnlyFileLeft();
}

QUILLANE_TEST_MAIN(TestFileCryptRun)
#include "tst_filecryptrun.moc"
