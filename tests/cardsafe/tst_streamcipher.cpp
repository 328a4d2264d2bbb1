// The stream format is libsodium's secretstream and nothing else: what we
// seal opens with plain libsodium, and what plain libsodium seals opens with
// ours, at every size where chunks, batches and padding change.

#include "CryptoTestSupport.h"
#include "cardsafe/ChunkPeek.h"
#include "cardsafe/StreamCipher.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QtTest>

#include <sodium.h>

using namespace quillane;
using namespace quillane::test;
using Status = StreamCipher::Status;
Q_DECLARE_METATYPE(quillane::StreamCipher::Status)

namespace {
constexpr int kChunk = int(StreamCipher::kChunkSize);
constexpr int kBatch = 16 * kChunk; // chunks read and sealed at a time

StreamKey keyOf(quint32 seed)
{
    const QByteArray bytes = noise(int(std::tuple_size_v<StreamKey>), seed);
    StreamKey key;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

EncryptedFileHeader testHeader()
{
    EncryptedFileHeader header;
    header.cost = kTestKdfCost;
    const QByteArray salt = noise(EncryptedFileHeader::kSaltSize, 3);
    std::copy(salt.begin(), salt.end(), header.salt.begin());
    return header;
}

QByteArray seal(const QByteArray &content, const StreamKey &key)
{
    QBuffer in;
    in.setData(content);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EncryptedFileHeader header = testHeader();
    if (StreamCipher::encrypt(in, out, key, header) != Status::Ok)
        return {};
    return out.data();
}

Status open(const QByteArray &file, const StreamKey &key, QByteArray &content)
{
    QBuffer in;
    in.setData(file);
    in.open(QIODevice::ReadOnly);
    in.seek(EncryptedFileHeader::kSize);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const Status status = StreamCipher::decrypt(in, out, key, file.left(EncryptedFileHeader::kSize));
    content = out.data();
    return status;
}
} // namespace

class TestStreamCipher : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void streamIsLibsodiumSecretstream_data();
    void streamIsLibsodiumSecretstream();
    void damagedChunkRefused_data();
    void damagedChunkRefused();
    void peekReadsAsPull_data();
    void peekReadsAsPull();
};

void TestStreamCipher::initTestCase()
{
    QVERIFY(sodium_init() >= 0);
}

void TestStreamCipher::streamIsLibsodiumSecretstream_data()
{
    QTest::addColumn<int>("size");
    // Both sides of the 16-byte padding and the 64-byte blocks, of a chunk
    // and of a batch of chunks.
    const int sizes[] = { 0, 1, 15, 16, 17, 47, 48, 63, 64, 65, 127, 1000, kChunk - 1, kChunk, kChunk + 1,
        3 * kChunk + 77, kBatch - 1, kBatch, kBatch + 1, 2 * kBatch + kChunk + 5 };
    for (const int size : sizes)
        QTest::addRow("%d bytes", size) << size;
}

void TestStreamCipher::streamIsLibsodiumSecretstream()
{
    QFETCH(int, size);
    const QByteArray content = noise(size, quint32(size) + 1);
    const StreamKey key = keyOf(quint32(size));

    const QByteArray ours = seal(content, key);
    QCOMPARE(ours.size(), EncryptedFileHeader::kSize + StreamCipher::sealedSize(size));
    QByteArray opened;
    QVERIFY(sodiumOpen(ours, key, opened));
    QCOMPARE(opened, content);

    const QByteArray reference = sodiumSeal(content, key, testHeader());
    QCOMPARE(reference.size(), ours.size());
    QCOMPARE(open(reference, key, opened), Status::Ok);
    QCOMPARE(opened, content);
}

void TestStreamCipher::damagedChunkRefused_data()
{
    QTest::addColumn<int>("flipAt"); // a byte of the file; -1: the wrong key; -2: cut shorter than a tag
    QTest::addColumn<StreamCipher::Status>("status");
    const int chunkStart = EncryptedFileHeader::kSize;
    const int fileSize = chunkStart + int(StreamCipher::sealedSize(40));
    const Status refused = Status::FirstChunkRefused;
    QTest::newRow("salt in the header") << 20 << refused;
    QTest::newRow("stream header") << chunkStart - 1 << refused;
    for (int at = chunkStart; at < fileSize; ++at)
        QTest::addRow("chunk byte %d", at - chunkStart) << at << refused;
    QTest::newRow("wrong key") << -1 << refused;
    // No chunk is that short: the file was cut, whatever the key.
    QTest::newRow("shorter than a tag") << -2 << Status::Incomplete;
}

// A chunk that is not authentic lets nothing of its content out.
void TestStreamCipher::damagedChunkRefused()
{
    QFETCH(int, flipAt);
    QFETCH(StreamCipher::Status, status);
    const StreamKey key = keyOf(11);
    QByteArray file = sodiumSeal(noise(40, 5), key, testHeader());
    StreamKey openingKey = key;
    if (flipAt >= 0)
        file[flipAt] = char(file[flipAt] ^ 0x01);
    else if (flipAt == -1)
        openingKey[7] ^= 0x80;
    else
        file.truncate(EncryptedFileHeader::kSize + int(crypto_secretstream_xchacha20poly1305_ABYTES) - 1);

    QByteArray opened;
    QCOMPARE(open(file, openingKey, opened), status);
    QVERIFY(opened.isEmpty());
}

void TestStreamCipher::peekReadsAsPull_data()
{
    QTest::addColumn<int>("size");
    // One chunk, short or whole; several, the last short (final after message tags).
    const int sizes[] = { 0, 1, 12, 1000, kChunk, 3 * kChunk + 77 };
    for (const int size : sizes)
        QTest::addRow("%d bytes", size) << size;
}

// The unchecked reading of a refused chunk is libsodium's own: on every
// authentic chunk, the tag and content peeked equal what the pull returns.
void TestStreamCipher::peekReadsAsPull()
{
    QFETCH(int, size);
    const StreamKey key = keyOf(quint32(size) + 40);
    const QByteArray file = sodiumSeal(noise(size, quint32(size) + 41), key, testHeader());
    const auto *bytes = reinterpret_cast<const unsigned char *>(file.constData());
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_pull(
        &state, bytes + EncryptedFileHeader::kSize - EncryptedFileHeader::kNonceSize, key.data());
    int chunks = 0;
    for (qint64 at = EncryptedFileHeader::kSize; at < file.size(); at += StreamCipher::kSealedChunkSize) {
        const qint64 piece = std::min<qint64>(StreamCipher::kSealedChunkSize, file.size() - at);
        const qint64 contentSize = piece - crypto_secretstream_xchacha20poly1305_ABYTES;
        const unsigned char peekedTag = chunkpeek::tag(state, bytes + at);
        QByteArray peeked(contentSize, Qt::Uninitialized);
        chunkpeek::content(state, bytes + at, contentSize, reinterpret_cast<unsigned char *>(peeked.data()));

        QByteArray pulled(contentSize, Qt::Uninitialized);
        unsigned char pulledTag = 0;
        const bool first = at == EncryptedFileHeader::kSize;
        QCOMPARE(crypto_secretstream_xchacha20poly1305_pull(&state,
                     reinterpret_cast<unsigned char *>(pulled.data()), nullptr, &pulledTag, bytes + at,
                     std::size_t(piece), first ? bytes : nullptr,
                     first ? std::size_t(EncryptedFileHeader::kSize) : 0),
            0);
        QCOMPARE(peekedTag, pulledTag);
        QCOMPARE(peeked, pulled);
        ++chunks;
    }
    QCOMPARE(chunks, std::max(1, (size + kChunk - 1) / kChunk));
}

QUILLANE_TEST_MAIN(TestStreamCipher)
#include "tst_streamcipher.moc"
