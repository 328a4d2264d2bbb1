/*
 * Builds encrypted files for the cardsafe tests in three ways: through the clsCrypto engine in its
 * own call order, through libsodium's secretstream alone as a format reference, and by damaging
 * engine output into StreamDamage rows. Each row is paired with the message the engine must show
 * for it. RunGate connects to FileCryptJob through its worker test hook, using one semaphore to
 * report that a run is held and one to let it go. Small file helpers and seeded noise serve the
 * tests.
 */
#include "CryptoTestSupport.h"

#include "cardsafe/FileCryptJob.h"
#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/NamedFieldSet.h"

#include <QFile>
#include <QRandomGenerator>

#include <sodium.h>

#include <algorithm>

namespace quillane::test {

QByteArray engineEncrypt(const QByteArray &content, const QString &password, CryptoMessages &messages)
{
    clsCrypto crypto(messages.reporter());
    crypto.setPassword(password);
    crypto.setInBuffer(content);
    // The three steps short-circuit, so the first failure returns an empty array; the session key
    // is destroyed only on success.
    if (!(crypto.HashFile() && crypto.GeneratePasswordKey() && crypto.EncryptFileData()))
        return {};
    crypto.DestroySessionKey();
    return crypto.OutBuffer();
}

QByteArray sodiumSeal(const QByteArray &content, const StreamKey &key, EncryptedFileHeader header)
{
    crypto_secretstream_xchacha20poly1305_state state;
    // init_push writes the stream header into header.nonce, so the header is serialized only after
    // this call.
    crypto_secretstream_xchacha20poly1305_init_push(&state, header.nonce.data(), key.data());
    const QByteArray head = header.serialize();
    QByteArray file = head;
    qint64 at = 0;
    // A do-while, so empty content still yields one final chunk holding only the ABYTES overhead.
    do {
        // Content of 2 * kChunkSize + 100 bytes seals as two full chunks and a 100-byte chunk
        // tagged FINAL.
        const qint64 size = std::min<qint64>(StreamCipher::kChunkSize, content.size() - at);
        const bool final = at + size == content.size();
        QByteArray sealed(int(size + crypto_secretstream_xchacha20poly1305_ABYTES), Qt::Uninitialized);
        // The serialized header is additional data for the first chunk only, which binds the
        // header to the stream.
        crypto_secretstream_xchacha20poly1305_push(&state, reinterpret_cast<unsigned char *>(sealed.data()),
            nullptr, reinterpret_cast<const unsigned char *>(content.constData()) + at, size,
            at == 0 ? reinterpret_cast<const unsigned char *>(head.constData()) : nullptr,
            at == 0 ? head.size() : 0,
            final ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                  : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        file += sealed;
        at += size;
    } while (at < content.size());
    return file;
}

bool sodiumOpen(const QByteArray &file, const StreamKey &key, QByteArray &content)
{
    // Only the stream version is accepted; any other version or a header that fails to parse
    // returns false.
    const QByteArray head = file.left(EncryptedFileHeader::kSize);
    EncryptedFileHeader header;
    if (EncryptedFileHeader::parse(head, header) != EncryptedFileHeader::Status::Ok
        || header.version != EncryptedFileHeader::kVersionStream)
        return false;
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_pull(&state, header.nonce.data(), key.data());
    content.clear();
    qint64 at = head.size();
    unsigned char tag = 0;
    // Reads sealed chunks of kSealedChunkSize, with the last one shorter; the plain buffer is
    // oversized and plainSize trims it.
    while (at < file.size()) {
        const qint64 size = std::min<qint64>(StreamCipher::kSealedChunkSize, file.size() - at);
        QByteArray plain(int(size), Qt::Uninitialized);
        unsigned long long plainSize = 0;
        // Any chunk after one tagged FINAL is refused before it is pulled.
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL
            || crypto_secretstream_xchacha20poly1305_pull(&state,
                   reinterpret_cast<unsigned char *>(plain.data()), &plainSize, &tag,
                   reinterpret_cast<const unsigned char *>(file.constData()) + at, size,
                   at == head.size() ? reinterpret_cast<const unsigned char *>(head.constData()) : nullptr,
                   at == head.size() ? head.size() : 0)
                != 0)
            return false;
        content += plain.left(int(plainSize));
        at += size;
    }
    // A file with nothing after its header leaves tag at 0 and returns false.
    return tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
}

EngineDecryption engineDecrypt(const QByteArray &encrypted, const QString &password, CryptoMessages &messages)
{
    clsCrypto crypto(messages.reporter());
    crypto.setPassword(password);
    crypto.setInBuffer(encrypted);
    EngineDecryption result;
    // No HashFile step on this path. out is filled even on failure, with whatever the engine's
    // buffer holds.
    result.ok = crypto.GeneratePasswordKey() && crypto.DecryptFileData();
    if (result.ok)
        crypto.DestroySessionKey();
    result.out = crypto.OutBuffer();
    return result;
}

namespace {
const CryptoMessage kWrongPassword { kWrongPasswordText, QStringLiteral("Encryption Error"), false };
const CryptoMessage kCorrupted { kCorruptedText, QStringLiteral("File Error"), true };
const CryptoMessage kIncomplete { kIncompleteText, QStringLiteral("Encryption Error"), false };

// Flips bit 2 of one byte. The array is taken by value, so the sealed original stays intact for
// the other rows.
QByteArray flipped(QByteArray file, qint64 at)
{
    file[at] = char(file[at] ^ 0x04);
    return file;
}

// A named-field file of keys values of valueSize characters.
QByteArray fieldFile(int keys, int valueSize)
{
    NamedFieldSet set;
    for (int key = 1; key <= keys; ++key)
        set.write(NamedFieldSet::nameKey(key), QString(valueSize, QChar(u'a' + key % 26)));
    return FieldFileFormat::encode(set);
}

// The engine's messages go into a throwaway collector.
QByteArray sealedBy(const QByteArray &content)
{
    CryptoMessages messages;
    return engineEncrypt(content, kDamagePassword, messages);
}

// Content that is no named-field file: three whole chunks and a short one.
QList<StreamDamage> otherContentDamages()
{
    // Seed 21 makes the file the same on every run. The plain text splits into three full chunks
    // and a 100-byte fourth one, which piece(3) returns.
    const QByteArray sealed = sealedBy(noise(3 * StreamCipher::kChunkSize + 100, 21));
    const qint64 header = EncryptedFileHeader::kSize;
    const qint64 chunk = StreamCipher::kSealedChunkSize;
    const auto piece = [&](int index) { return sealed.mid(header + index * chunk, chunk); };
    const QByteArray head = sealed.left(header);
    // Damage to the first chunk is expected to read as a wrong password, later damage as
    // corruption, and cuts at chunk boundaries as incomplete.
    return {
        { "bit in salt", flipped(sealed, 20), kWrongPassword },
        { "bit in stream header", flipped(sealed, header - 3), kWrongPassword },
        { "bit in first chunk's tag byte", flipped(sealed, header), kWrongPassword },
        { "bit in first chunk", flipped(sealed, header + 1000), kWrongPassword },
        { "bit in first chunk's MAC", flipped(sealed, header + chunk - 1), kWrongPassword },
        { "bit in second chunk", flipped(sealed, header + chunk + 5), kCorrupted },
        { "bit in third chunk's MAC", flipped(sealed, header + 3 * chunk - 2), kCorrupted },
        { "bit in final chunk", flipped(sealed, sealed.size() - 30), kCorrupted },
        { "bit in final chunk's MAC", flipped(sealed, sealed.size() - 1), kCorrupted },
        { "header only", head, kIncomplete },
        { "cut after first chunk", sealed.left(header + chunk), kIncomplete },
        { "cut after third chunk", sealed.left(header + 3 * chunk), kIncomplete },
        // Nothing proves the key when the first chunk is cut and its content
        // has no form we know.
        { "cut inside first chunk", sealed.left(header + 100), kWrongPassword },
        // A later chunk is tagged as followed by more.
        { "cut inside second chunk", sealed.left(header + chunk + 100), kIncomplete },
        { "cut inside second chunk, shorter than a MAC", sealed.left(header + chunk + 10), kIncomplete },
        { "cut inside third chunk", sealed.left(header + 3 * chunk - 20), kIncomplete },
        // The final chunk is tagged so, and no length says more was there.
        { "cut inside final chunk", sealed.left(header + 3 * chunk + 60), kCorrupted },
        { "final chunk cut by a byte", sealed.chopped(1), kCorrupted },
        { "first two chunks swapped", head + piece(1) + piece(0) + piece(2) + piece(3), kWrongPassword },
        { "second and third swapped", head + piece(0) + piece(2) + piece(1) + piece(3), kCorrupted },
        { "second chunk repeated", head + piece(0) + piece(1) + piece(1) + piece(2) + piece(3), kCorrupted },
        { "second chunk left out", head + piece(0) + piece(2) + piece(3), kCorrupted },
        { "final chunk repeated", sealed + piece(3), kCorrupted },
        { "byte after the end", sealed + 'x', kCorrupted },
        { "wrong password", sealed, kWrongPassword, QStringLiteral("Secret") },
    };
}

// A card table: a named-field file in one chunk, whose header announces its length.
QList<StreamDamage> cardTableDamages()
{
    // 160 fields of 12 characters, sealed as a single chunk.
    const QByteArray sealed = sealedBy(fieldFile(160, 12));
    const qint64 content = EncryptedFileHeader::kSize + 1; // after the tag byte
    // Unlike the noise file, every cut here, including one of a single byte, expects Incomplete,
    // while flipped bits expect Corrupted.
    return {
        { "card table cut inside its field header", sealed.left(content + 6), kIncomplete },
        // The shortest cut chunk that is not refused for its size alone.
        { "card table cut to a tag and a byte", sealed.left(content + 17), kIncomplete },
        { "card table cut inside its fields", sealed.left(content + 900), kIncomplete },
        { "card table without its MAC", sealed.chopped(16), kIncomplete },
        { "card table cut by a byte", sealed.chopped(1), kIncomplete },
        { "card table, bit in its fields", flipped(sealed, content + 900), kCorrupted },
        { "card table, bit in its MAC", flipped(sealed, sealed.size() - 3), kCorrupted },
        // Under a wrong key its start reads as noise: never said to be cut.
        { "card table, wrong password", sealed, kWrongPassword, QStringLiteral("Secret") },
        { "card table cut, wrong password", sealed.left(content + 900), kWrongPassword,
            QStringLiteral("Secret") },
    };
}

// A named-field file of three chunks.
QList<StreamDamage> longFieldFileDamages()
{
    // Three fields of 60000 characters each.
    const QByteArray sealed = sealedBy(fieldFile(3, 60000));
    const qint64 header = EncryptedFileHeader::kSize;
    const qint64 chunk = StreamCipher::kSealedChunkSize;
    // Even a one-byte cut of the final chunk expects Incomplete here, where the noise file expects
    // Corrupted.
    return {
        { "long field file cut inside first chunk", sealed.left(header + 5000), kIncomplete },
        { "long field file cut inside second chunk", sealed.left(header + chunk + 5000), kIncomplete },
        { "long field file cut inside final chunk", sealed.left(header + 2 * chunk + 5000), kIncomplete },
        { "long field file, final chunk cut by a byte", sealed.chopped(1), kIncomplete },
        { "long field file, bit in final chunk", flipped(sealed, sealed.size() - 30), kCorrupted },
    };
}
} // namespace

QList<StreamDamage> streamDamages()
{
    // The rows come in that order: noise content, card table, then the long field file.
    return otherContentDamages() + cardTableDamages() + longFieldFileDamages();
}

RunGate::RunGate()
{
    // The hook captures this, and the destructor clears it before the gate is gone.
    FileCryptJob::setWorkerHookForTesting([this](const std::atomic_bool &cancel) {
        // Tells waitUntilHeld the run has reached its start, then polls m_open every 5 ms until a
        // release or a cancel.
        m_held.release();
        while (!m_open.tryAcquire(1, 5) && !cancel) { }
    });
}

RunGate::~RunGate()
{
    // The hook is cleared before the release, so no later run is held by this gate.
    FileCryptJob::setWorkerHookForTesting({});
    release();
}

bool RunGate::waitUntilHeld(int timeoutMs)
{
    // Consumes one held signal; false on timeout.
    return m_held.tryAcquire(1, timeoutMs);
}

void RunGate::release()
{
    // Each call adds one permit, so a release with no run held lets the next run pass straight
    // through.
    m_open.release();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Does nothing if the file cannot be opened.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray noise(int size, quint32 seed)
{
    // The same size and seed always give the same bytes; bounded(256) yields 0..255.
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

} // namespace quillane::test
