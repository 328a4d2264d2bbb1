#include "CryptoTestSupport.h"
#include "LegacyWriter.h"
#include "cardsafe/FileCryptRun.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
    QVERIFY(encrypted.startsWith("QLNCRYPT"));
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
    QTest::newRow("empty content") << engineEncrypt({}, "secret", messages) << kMode600 << false << "secret"
                                   << Outcome::EmptyResult << 0;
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

QUILLANE_TEST_MAIN(TestFileCryptRun)
#include "tst_filecryptrun.moc"
