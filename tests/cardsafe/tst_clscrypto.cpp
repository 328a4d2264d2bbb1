#include "CryptoTestSupport.h"
#include "LegacyWriter.h"
#include "WholeFileWriter.h"
#include "cardsafe/EncryptedFileHeader.h"
#include "cardsafe/PasswordKey.h"
#include "cardsafe/StreamCipher.h"
#include "cardsafe/clsCrypto.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QtTest>

#include <sodium.h>

#include <cstring>

using namespace quillane;
using namespace quillane::test;

namespace {
const QString kErrorTitle = QStringLiteral("Encryption Error");
const QString kWrongPassword
    = QStringLiteral("Wrong password, or the file has been changed since it was encrypted!");
const QString kLegacyWrongPassword = QStringLiteral(
    "Wrong password, or the file is not encrypted or has been changed since it was encrypted!");
const QString kNotEncrypted = QStringLiteral("This file is not encrypted, or it has been damaged!");
const QString kIncomplete = QStringLiteral("The encrypted file is incomplete!");
const QString kBadHeader = QStringLiteral("The encryption header of this file is damaged!");
const QString kCorrupted = QStringLiteral("File has been corrupted since original encryption!");

constexpr int kOpsAt = 10;
constexpr int kMemAt = 14;

QByteArray withCost(QByteArray file, quint32 ops, quint32 memKiB)
{
    for (int i = 0; i < 4; ++i) {
        file[kOpsAt + i] = char(ops >> (8 * i));
        file[kMemAt + i] = char(memKiB >> (8 * i));
    }
    return file;
}

QByteArray legacyVector(const QString &name, const char *suffix)
{
    return readBytes(fixturePath(QStringLiteral("cardsafe/legacy/%1.%2").arg(name, QLatin1String(suffix))));
}

// The Windows-1252 passwords of the vectors hold no byte from 0x80 to 0x9F,
// where Latin-1 and Windows-1252 differ.
QString vectorPassword(const QString &name)
{
    return QString::fromLatin1(legacyVector(name, "pass"));
}

// Seals a record of our own making in a version 1 file, so the digest check
// sees what we want.
QByteArray sealRecord(const QByteArray &record, const QString &password)
{
    return wholeFileEncrypt(record, password, kTestKdfCost);
}

// libsodium's own secretstream as the reference for files of the stream
// format, under the key a password gives.
QByteArray referenceSeal(const QByteArray &content, const QString &password)
{
    EncryptedFileHeader header;
    header.cost = kTestKdfCost;
    randombytes_buf(header.salt.data(), header.salt.size());
    StreamKey key;
    if (!derivePasswordKey(password.toUtf8(), header, key))
        return {};
    return sodiumSeal(content, key, header);
}

bool referenceOpen(const QByteArray &file, const QString &password, QByteArray &content)
{
    EncryptedFileHeader header;
    StreamKey key;
    return EncryptedFileHeader::parse(file, header) == EncryptedFileHeader::Status::Ok
        && derivePasswordKey(password.toUtf8(), header, key) && sodiumOpen(file, key, content);
}

// A file of either of our formats holding content.
QByteArray encryptedAs(int version, const QByteArray &content)
{
    if (version == EncryptedFileHeader::kVersionWholeFile)
        return sealRecord(legacyRecord(content), "secret");
    CryptoMessages messages;
    return engineEncrypt(content, "secret", messages);
}
} // namespace

class TestClsCrypto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void streamIsLibsodiumSecretstream_data();
    void streamIsLibsodiumSecretstream();
    void doubleEncryptionPeelsTwice();
    void encryptionsOfSameContentDiffer();
    void defaultCostIsWrittenAndRead();
    void wrongPasswordRefused_data();
    void wrongPasswordRefused();
    void flippedBitRefused_data();
    void flippedBitRefused();
    void damagedFileRefused_data();
    void damagedFileRefused();
    void streamDamageRefused_data();
    void streamDamageRefused();
    void wholeFileVersionDecrypts_data();
    void wholeFileVersionDecrypts();
    void damagedRecordReportsCorruption_data();
    void damagedRecordReportsCorruption();
    void legacyVectorDecrypts_data();
    void legacyVectorDecrypts();
    void legacyWriterReproducesVectors_data();
    void legacyWriterReproducesVectors();
    void legacyWrongPasswordRefused_data();
    void legacyWrongPasswordRefused();
    void legacyPasswordEncodings_data();
    void legacyPasswordEncodings();
    void legacyDamagedRecordReportsCorruption();
};

void TestClsCrypto::initTestCase()
{
    clsCrypto::setKdfCostForTesting(kTestKdfCost);
    QVERIFY2(QFile::exists(fixturePath("cardsafe/legacy/hello_secret.enc")), "legacy vectors missing");
}

void TestClsCrypto::roundTrip_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << QByteArray() << "secret";
    QTest::newRow("one byte") << QByteArray("x") << "secret";
    QTest::newRow("1 MiB random") << noise(1024 * 1024, 7) << "correct horse battery staple";
    QTest::newRow("CR LF text") << QByteArray("First line\r\nSecond line\r\nThird line\r\n") << "Pässwort";
    QTest::newRow("content with our magic") << QByteArray("QLNCRYPT and more") << "secret";
    QTest::newRow("empty password") << QByteArray("card data") << "";
    const int chunk = int(StreamCipher::kChunkSize);
    QTest::newRow("a chunk less a byte") << noise(chunk - 1, 1) << "secret";
    QTest::newRow("a chunk") << noise(chunk, 2) << "secret";
    QTest::newRow("a chunk and a byte") << noise(chunk + 1, 3) << "secret";
    QTest::newRow("several chunks and a part") << noise(5 * chunk + 77, 4) << "secret";
    QTest::newRow("more than a batch of chunks") << noise(40 * chunk, 5) << "secret";
}

void TestClsCrypto::roundTrip()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, password);
    CryptoMessages messages;

    const QByteArray encrypted = engineEncrypt(content, password, messages);
    QVERIFY(EncryptedFileHeader::startsWithMagic(encrypted));
    QCOMPARE(encrypted.size(), EncryptedFileHeader::kSize + StreamCipher::sealedSize(content.size()));
    if (content.size() >= 8) // a shorter text may turn up in random bytes
        QVERIFY(!encrypted.contains(content));

    const EngineDecryption decrypted = engineDecrypt(encrypted, password, messages);
    QVERIFY(decrypted.ok);
    QCOMPARE(decrypted.out, content);
    QVERIFY(messages.seen.isEmpty());
}

void TestClsCrypto::streamIsLibsodiumSecretstream_data()
{
    QTest::addColumn<QByteArray>("content");
    const int chunk = int(StreamCipher::kChunkSize);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("odd size") << noise(1001, 1);
    QTest::newRow("a chunk") << noise(chunk, 2);
    QTest::newRow("a chunk and a byte") << noise(chunk + 1, 3);
    QTest::newRow("more than a batch of chunks") << noise(40 * chunk + 3, 4);
}

// Our files open with libsodium alone, and libsodium's open with ours.
void TestClsCrypto::streamIsLibsodiumSecretstream()
{
    QFETCH(QByteArray, content);
    CryptoMessages messages;
    QByteArray opened;
    QVERIFY(referenceOpen(engineEncrypt(content, "secret", messages), "secret", opened));
    QCOMPARE(opened, content);

    const EngineDecryption decrypted = engineDecrypt(referenceSeal(content, "secret"), "secret", messages);
    QVERIFY(decrypted.ok);
    QCOMPARE(decrypted.out, content);
    QVERIFY(messages.seen.isEmpty());
}

void TestClsCrypto::doubleEncryptionPeelsTwice()
{
    CryptoMessages messages;
    const QByteArray content("Visa\r\n4111 1111 1111 1111\r\n");
    const QByteArray once = engineEncrypt(content, "first", messages);
    const QByteArray twice = engineEncrypt(once, "second", messages);

    const EngineDecryption outer = engineDecrypt(twice, "second", messages);
    QVERIFY(outer.ok);
    QCOMPARE(outer.out, once);
    const EngineDecryption inner = engineDecrypt(outer.out, "first", messages);
    QVERIFY(inner.ok);
    QCOMPARE(inner.out, content);
    QVERIFY(messages.seen.isEmpty());
}

void TestClsCrypto::encryptionsOfSameContentDiffer()
{
    CryptoMessages messages;
    const QByteArray first = engineEncrypt("same content", "secret", messages);
    const QByteArray second = engineEncrypt("same content", "secret", messages);
    EncryptedFileHeader a;
    EncryptedFileHeader b;
    QCOMPARE(EncryptedFileHeader::parse(first, a), EncryptedFileHeader::Status::Ok);
    QCOMPARE(EncryptedFileHeader::parse(second, b), EncryptedFileHeader::Status::Ok);
    QVERIFY(a.salt != b.salt);
    QVERIFY(a.nonce != b.nonce);
    QVERIFY(first.mid(EncryptedFileHeader::kSize) != second.mid(EncryptedFileHeader::kSize));
}

void TestClsCrypto::defaultCostIsWrittenAndRead()
{
    clsCrypto::setKdfCostForTesting({});
    CryptoMessages messages;
    const QByteArray encrypted = engineEncrypt("x", "secret", messages);
    const EngineDecryption decrypted = engineDecrypt(encrypted, "secret", messages);
    clsCrypto::setKdfCostForTesting(kTestKdfCost);

    EncryptedFileHeader header;
    QCOMPARE(EncryptedFileHeader::parse(encrypted, header), EncryptedFileHeader::Status::Ok);
    QCOMPARE(header.version, EncryptedFileHeader::kVersionStream);
    QCOMPARE(header.kdf, EncryptedFileHeader::kKdfArgon2id13);
    QCOMPARE(header.cost.opsLimit, clsCrypto::defaultKdfCost().opsLimit);
    QCOMPARE(header.cost.memLimitKiB, clsCrypto::defaultKdfCost().memLimitKiB);
    // OWASP's least Argon2id cost: 2 passes over 19 MiB.
    QVERIFY(header.cost.opsLimit >= 2);
    QVERIFY(header.cost.memLimitKiB >= 19 * 1024);
    QVERIFY(decrypted.ok);
    QCOMPARE(decrypted.out, QByteArray("x"));
}

void TestClsCrypto::wrongPasswordRefused_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("differs only in case") << "Secret";
    QTest::newRow("other") << "public";
    QTest::newRow("empty") << "";
    QTest::newRow("trailing blank") << "secret ";
}

void TestClsCrypto::wrongPasswordRefused()
{
    QFETCH(QString, password);
    CryptoMessages messages;
    const QByteArray encrypted = engineEncrypt("card data", "secret", messages);

    clsCrypto crypto(messages.reporter());
    crypto.setPassword(password);
    crypto.setInBuffer(encrypted);
    QVERIFY(crypto.GeneratePasswordKey());
    QVERIFY(!crypto.DecryptFileData());
    QVERIFY(crypto.OutBuffer().isEmpty());
    QCOMPARE(crypto.ErrorMsg(), kWrongPassword);
    QCOMPARE(messages.seen.size(), 1);
    QCOMPARE(messages.seen[0].text, kWrongPassword);
    QCOMPARE(messages.seen[0].title, kErrorTitle);
    QVERIFY(!messages.seen[0].information);
}

void TestClsCrypto::flippedBitRefused_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("allowedMessages");
    const int body = EncryptedFileHeader::kSize;
    const QString newerFormat = "This file was encrypted in a format this program doesn't know (version %1)!";
    for (const int version : { 1, 2 }) {
        // Version 1: the record "16", digest, "hello" and the tag. Version 2:
        // one chunk of the tag byte, "hello" and the MAC.
        const int tag = version == 1 ? body + 18 + 5 : body + 1 + 5;
        QStringList versions;
        for (int bit = 0; bit < 8; ++bit)
            versions << newerFormat.arg(version ^ (1 << bit));
        const auto row = [version](const char *part) -> QTestData & {
            return QTest::addRow("version %d, %s", version, part) << version;
        };
        // Without the magic the file is taken for the Windows provider's; a
        // length of whole RC2 blocks (version 2 here) is tried as one, and a
        // padding that passes by chance ends at the digest check.
        row("magic") << 0 << 8
                     << (version == 1 ? QStringList { kNotEncrypted }
                                      : QStringList { kLegacyWrongPassword, kCorrupted });
        row("version") << 8 << 9 << versions;
        row("key derivation id") << 9 << 10 << QStringList { kBadHeader };
        row("passes") << 10 << 14 << QStringList { kBadHeader, kWrongPassword };
        row("memory") << 14 << 18 << QStringList { kBadHeader, kWrongPassword };
        row("salt") << 18 << 34 << QStringList { kWrongPassword };
        row("nonce or stream header") << 34 << 58 << QStringList { kWrongPassword };
        row("body") << body << tag << QStringList { kWrongPassword };
        row("tag") << tag << tag + 16 << QStringList { kWrongPassword };
    }
}

void TestClsCrypto::flippedBitRefused()
{
    QFETCH(int, version);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, allowedMessages);
    CryptoMessages messages;
    const QByteArray encrypted = encryptedAs(version, "hello");
    QCOMPARE(encrypted.size(), EncryptedFileHeader::kSize + (version == 1 ? 18 + 5 + 16 : 1 + 5 + 16));

    for (int at = from; at < to; ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray damaged = encrypted;
            damaged[at] = char(damaged[at] ^ (1 << bit));
            // A memory of 64 to 512 MiB is a valid header that only costs a
            // slow key derivation; lower memories take the same path cheaply.
            const quint32 memKiB = quint32(quint8(damaged[kMemAt]))
                | quint32(quint8(damaged[kMemAt + 1])) << 8 | quint32(quint8(damaged[kMemAt + 2])) << 16
                | quint32(quint8(damaged[kMemAt + 3])) << 24;
            if (memKiB > 16 * 1024 && memKiB <= EncryptedFileHeader::kMaxMemKiB)
                continue;
            messages.seen.clear();
            const EngineDecryption decrypted = engineDecrypt(damaged, "secret", messages);
            const QString where = QStringLiteral("byte %1 bit %2").arg(at).arg(bit);
            QVERIFY2(!decrypted.ok, qPrintable(where));
            QVERIFY2(decrypted.out.isEmpty(), qPrintable(where));
            QVERIFY2(messages.seen.size() == 1, qPrintable(where));
            QVERIFY2(allowedMessages.contains(messages.seen[0].text),
                qPrintable(where + ": " + messages.seen[0].text));
            QCOMPARE(messages.seen[0].title,
                messages.seen[0].text == kCorrupted ? QStringLiteral("File Error") : kErrorTitle);
        }
    }
}

void TestClsCrypto::damagedFileRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const QByteArray encrypted = encryptedAs(EncryptedFileHeader::kVersionWholeFile, "hello");
    const QByteArray streamed = encryptedAs(EncryptedFileHeader::kVersionStream, "hello");
    const int header = EncryptedFileHeader::kSize;
    QTest::newRow("empty file") << QByteArray() << kNotEncrypted;
    QTest::newRow("part of the magic") << encrypted.left(5) << kNotEncrypted;
    QTest::newRow("magic only") << encrypted.left(8) << kIncomplete;
    QTest::newRow("header less a byte") << encrypted.left(header - 1) << kIncomplete;
    QTest::newRow("header only") << encrypted.left(header) << kIncomplete;
    QTest::newRow("header and part of a tag") << encrypted.left(header + 15) << kIncomplete;
    QTest::newRow("body cut to a tag's length") << encrypted.left(header + 16) << kWrongPassword;
    QTest::newRow("last byte cut") << encrypted.chopped(1) << kWrongPassword;
    QTest::newRow("byte appended") << encrypted + 'x' << kWrongPassword;
    QTest::newRow("plain text") << QByteArray("Card Name\r\nVisa\r\n") << kNotEncrypted;
    QTest::newRow("plain text of whole blocks")
        << QByteArray("Visa 4111 1111 1111 \r\n00") << kLegacyWrongPassword;
    QTest::newRow("legacy file cut by a block")
        << legacyVector("bin1000_passwort", "enc").chopped(8) << kLegacyWrongPassword;
    QTest::newRow("legacy file cut by a byte")
        << legacyVector("hello_secret", "enc").chopped(1) << kNotEncrypted;
    QTest::newRow("passes 0") << withCost(encrypted, 0, 8) << kBadHeader;
    QTest::newRow("passes 33") << withCost(encrypted, 33, 8) << kBadHeader;
    QTest::newRow("memory 4 KiB") << withCost(encrypted, 1, 4) << kBadHeader;
    QTest::newRow("memory 1 GiB and 1 KiB") << withCost(encrypted, 1, 1024 * 1024 + 1) << kBadHeader;
    QTest::newRow("memory 4 TiB") << withCost(encrypted, 1, 0xFFFFFFFF) << kBadHeader;
    QTest::newRow("3 passes over 1 GiB") << withCost(encrypted, 3, 1024 * 1024) << kBadHeader;
    QTest::newRow("32 passes over 128 MiB") << withCost(encrypted, 32, 128 * 1024) << kBadHeader;
    // No more than about twice the default derivation (3 passes over 256 MiB).
    QTest::newRow("memory 512 MiB and 1 KiB") << withCost(streamed, 1, 512 * 1024 + 1) << kBadHeader;
    QTest::newRow("2 passes over 1 GiB") << withCost(streamed, 2, 1024 * 1024) << kBadHeader;
    QTest::newRow("4 passes over 512 MiB") << withCost(streamed, 4, 512 * 1024) << kBadHeader;
    QTest::newRow("7 passes over 256 MiB") << withCost(streamed, 7, 256 * 1024) << kBadHeader;
    QTest::newRow("stream, header only") << streamed.left(header) << kIncomplete;
    QTest::newRow("stream, header less a byte") << streamed.left(header - 1) << kIncomplete;
    QByteArray unknownKdf = encrypted;
    unknownKdf[9] = 2;
    QTest::newRow("unknown key derivation") << unknownKdf << kBadHeader;
    QByteArray version3 = encrypted;
    version3[8] = 3;
    QTest::newRow("version 3")
        << version3 << "This file was encrypted in a format this program doesn't know (version 3)!";
}

void TestClsCrypto::damagedFileRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    CryptoMessages messages;
    const EngineDecryption decrypted = engineDecrypt(file, "secret", messages);
    QVERIFY(!decrypted.ok);
    QVERIFY(decrypted.out.isEmpty());
    QCOMPARE(messages.seen.size(), 1);
    QCOMPARE(messages.seen[0].text, message);
    QCOMPARE(messages.seen[0].title, kErrorTitle);
    QVERIFY(!messages.seen[0].information);
}

void TestClsCrypto::streamDamageRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("information");
    QTest::addColumn<QString>("password");
    for (const StreamDamage &damage : streamDamages())
        QTest::newRow(damage.name) << damage.file << damage.message.text << damage.message.title
                                   << damage.message.information << damage.password;
}

void TestClsCrypto::streamDamageRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(bool, information);
    QFETCH(QString, password);
    CryptoMessages messages;
    const EngineDecryption decrypted = engineDecrypt(file, password, messages);
    QVERIFY(!decrypted.ok);
    QVERIFY(decrypted.out.isEmpty());
    QCOMPARE(messages.seen.size(), 1);
    QCOMPARE(messages.seen[0].text, text);
    QCOMPARE(messages.seen[0].title, title);
    QCOMPARE(messages.seen[0].information, information);
}

void TestClsCrypto::wholeFileVersionDecrypts_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("card file") << QByteArray("[Cards]\r\nName1=Visa\r\n");
    QTest::newRow("several chunks' worth") << noise(3 * int(StreamCipher::kChunkSize) + 5, 9);
}

void TestClsCrypto::wholeFileVersionDecrypts()
{
    QFETCH(QByteArray, content);
    CryptoMessages messages;
    const EngineDecryption decrypted = engineDecrypt(sealRecord(legacyRecord(content), "Pässwort"), "Pässwort", messages);
    QVERIFY(decrypted.ok);
    QCOMPARE(decrypted.out, content);
    QVERIFY(messages.seen.isEmpty());
}

void TestClsCrypto::damagedRecordReportsCorruption_data()
{
    QTest::addColumn<QByteArray>("record");
    const QByteArray content("Amex 3782 822463 10005");
    const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Md5);
    QByteArray oneByteOff = "16" + digest + content;
    oneByteOff[2 + 15] = char(oneByteOff[2 + 15] ^ 0x01);
    QTest::newRow("digest one byte off") << oneByteOff;
    QTest::newRow("content changed") << "16" + digest + content.chopped(1);
    QTest::newRow("length 15") << "15" + digest + content;
    QTest::newRow("length not a number") << "1x" + digest + content;
    QTest::newRow("negative length") << "-1" + digest + content;
    QTest::newRow("shorter than a digest") << QByteArray("16") + digest.left(7);
    QTest::newRow("one character") << QByteArray("1");
    QTest::newRow("empty record") << QByteArray();
}

void TestClsCrypto::damagedRecordReportsCorruption()
{
    QFETCH(QByteArray, record);
    const QByteArray sealed = sealRecord(record, "secret");
    QVERIFY(!sealed.isEmpty());

    CryptoMessages messages;
    clsCrypto crypto(messages.reporter());
    crypto.setPassword("secret");
    crypto.setInBuffer(sealed);
    QVERIFY(crypto.GeneratePasswordKey());
    QVERIFY(!crypto.DecryptFileData());
    QVERIFY(crypto.OutBuffer().isEmpty());
    QVERIFY(crypto.ErrorMsg().isEmpty());
    QCOMPARE(messages.seen.size(), 1);
    QCOMPARE(messages.seen[0].text, kCorrupted);
    QCOMPARE(messages.seen[0].title, QStringLiteral("File Error"));
    QVERIFY(messages.seen[0].information);
}

void TestClsCrypto::legacyVectorDecrypts_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
        { "empty_secret", "hello_secret", "bin1000_passwort", "crlf3_pwSecret_cap", "crlf3_pwsecret_lc" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestClsCrypto::legacyVectorDecrypts()
{
    QFETCH(QString, name);
    const QByteArray encrypted = legacyVector(name, "enc");
    QVERIFY(!encrypted.isEmpty());
    CryptoMessages messages;
    const EngineDecryption decrypted = engineDecrypt(encrypted, vectorPassword(name), messages);
    QVERIFY(decrypted.ok);
    QCOMPARE(decrypted.out, legacyVector(name, "plain"));
    QVERIFY(messages.seen.isEmpty());
}

void TestClsCrypto::legacyWriterReproducesVectors_data()
{
    legacyVectorDecrypts_data();
}

// The files the tests below make are trustworthy only if this holds.
void TestClsCrypto::legacyWriterReproducesVectors()
{
    QFETCH(QString, name);
    QCOMPARE(legacyEncrypt(legacyVector(name, "pass"), legacyRecord(legacyVector(name, "plain"))),
        legacyVector(name, "enc"));
}

void TestClsCrypto::legacyWrongPasswordRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("capitalised file, lower-case password") << "crlf3_pwSecret_cap"
                                                           << "secret";
    QTest::newRow("lower-case file, capitalised password") << "crlf3_pwsecret_lc"
                                                           << "Secret";
    QTest::newRow("other password") << "hello_secret"
                                    << "public";
    QTest::newRow("empty content, other password") << "empty_secret"
                                                   << "Secret";
    QTest::newRow("umlaut left out") << "bin1000_passwort"
                                     << "Passwort";
}

void TestClsCrypto::legacyWrongPasswordRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    CryptoMessages messages;
    const EngineDecryption decrypted = engineDecrypt(legacyVector(name, "enc"), password, messages);
    QVERIFY(!decrypted.ok);
    QVERIFY(decrypted.out.isEmpty());
    QCOMPARE(messages.seen.size(), 1);
    // A wrong key mostly breaks the padding; rarely the padding passes and the
    // digest check catches it.
    QVERIFY2(messages.seen[0].text == kLegacyWrongPassword || messages.seen[0].text == kCorrupted,
        qPrintable(messages.seen[0].text));
}

void TestClsCrypto::legacyPasswordEncodings_data()
{
    QTest::addColumn<QByteArray>("keyedWith");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Windows-1252 umlaut") << QByteArray("P\xe4sswort") << QString::fromUtf8("Pässwort");
    QTest::newRow("Windows-1252 euro sign") << QByteArray("\x80uro") << QString::fromUtf8("€uro");
    QTest::newRow("UTF-8 umlaut") << QString::fromUtf8("Pässwort").toUtf8() << QString::fromUtf8("Pässwort");
    QTest::newRow("UTF-8 beyond Windows-1252")
        << QString::fromUtf8("Grőße").toUtf8() << QString::fromUtf8("Grőße");
}

void TestClsCrypto::legacyPasswordEncodings()
{
    QFETCH(QByteArray, keyedWith);
    QFETCH(QString, typed);
    const QByteArray content = noise(300, 11);
    CryptoMessages messages;
    const EngineDecryption decrypted
        = engineDecrypt(legacyEncrypt(keyedWith, legacyRecord(content)), typed, messages);
    QVERIFY(decrypted.ok);
    QCOMPARE(decrypted.out, content);
    QVERIFY(messages.seen.isEmpty());
}

void TestClsCrypto::legacyDamagedRecordReportsCorruption()
{
    QByteArray record = legacyRecord("Discover 6011 1111 1111 1117");
    record[5] = char(record[5] ^ 0x40);
    CryptoMessages messages;
    const EngineDecryption decrypted = engineDecrypt(legacyEncrypt("secret", record), "secret", messages);
    QVERIFY(!decrypted.ok);
    QVERIFY(decrypted.out.isEmpty());
    QCOMPARE(messages.seen.size(), 1);
    QCOMPARE(messages.seen[0].text, kCorrupted);
    QVERIFY(messages.seen[0].information);
}

QUILLANE_TEST_MAIN(TestClsCrypto)
#include "tst_clscrypto.moc"
