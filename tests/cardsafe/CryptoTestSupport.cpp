#include "CryptoTestSupport.h"

#include "cardsafe/FileCryptJob.h"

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
    if (!(crypto.HashFile() && crypto.GeneratePasswordKey() && crypto.EncryptFileData()))
        return {};
    crypto.DestroySessionKey();
    return crypto.OutBuffer();
}

QByteArray sodiumSeal(const QByteArray &content, const StreamKey &key, EncryptedFileHeader header)
{
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, header.nonce.data(), key.data());
    const QByteArray head = header.serialize();
    QByteArray file = head;
    qint64 at = 0;
    do {
        const qint64 size = std::min<qint64>(StreamCipher::kChunkSize, content.size() - at);
        const bool final = at + size == content.size();
        QByteArray sealed(int(size + crypto_secretstream_xchacha20poly1305_ABYTES), Qt::Uninitialized);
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
    while (at < file.size()) {
        const qint64 size = std::min<qint64>(StreamCipher::kSealedChunkSize, file.size() - at);
        QByteArray plain(int(size), Qt::Uninitialized);
        unsigned long long plainSize = 0;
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
    return tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
}

EngineDecryption engineDecrypt(const QByteArray &encrypted, const QString &password, CryptoMessages &messages)
{
    clsCrypto crypto(messages.reporter());
    crypto.setPassword(password);
    crypto.setInBuffer(encrypted);
    EngineDecryption result;
    result.ok = crypto.GeneratePasswordKey() && crypto.DecryptFileData();
    if (result.ok)
        crypto.DestroySessionKey();
    result.out = crypto.OutBuffer();
    return result;
}

QByteArray streamDamageContent()
{
    return noise(3 * StreamCipher::kChunkSize + 100, 21);
}

QList<StreamDamage> streamDamages(const QByteArray &sealed)
{
    const qint64 header = EncryptedFileHeader::kSize;
    const qint64 chunk = StreamCipher::kSealedChunkSize;
    const auto piece = [&](int index) { return sealed.mid(header + index * chunk, chunk); };
    const auto flipped = [&](qint64 at) {
        QByteArray damaged = sealed;
        damaged[at] = char(damaged[at] ^ 0x04);
        return damaged;
    };
    const CryptoMessage wrongPassword { kWrongPasswordText, QStringLiteral("Encryption Error"), false };
    const CryptoMessage corrupted { kCorruptedText, QStringLiteral("File Error"), true };
    const CryptoMessage incomplete { kIncompleteText, QStringLiteral("Encryption Error"), false };
    const QByteArray head = sealed.left(header);
    return {
        { "bit in salt", flipped(20), wrongPassword },
        { "bit in stream header", flipped(header - 3), wrongPassword },
        { "bit in first chunk's tag byte", flipped(header), wrongPassword },
        { "bit in first chunk", flipped(header + 1000), wrongPassword },
        { "bit in first chunk's MAC", flipped(header + chunk - 1), wrongPassword },
        { "bit in second chunk", flipped(header + chunk + 5), corrupted },
        { "bit in third chunk's MAC", flipped(header + 3 * chunk - 2), corrupted },
        { "bit in final chunk", flipped(sealed.size() - 30), corrupted },
        { "bit in final chunk's MAC", flipped(sealed.size() - 1), corrupted },
        { "header only", head, incomplete },
        { "cut after first chunk", sealed.left(header + chunk), incomplete },
        { "cut after third chunk", sealed.left(header + 3 * chunk), incomplete },
        // Cut inside a chunk's body: the format keeps no length to tell a cut from a change.
        { "cut inside first chunk", sealed.left(header + 100), wrongPassword },
        { "cut inside second chunk", sealed.left(header + chunk + 100), corrupted },
        { "cut inside second chunk, shorter than a MAC", sealed.left(header + chunk + 10), incomplete },
        { "final chunk cut by a byte", sealed.chopped(1), corrupted },
        { "first two chunks swapped", head + piece(1) + piece(0) + piece(2) + piece(3), wrongPassword },
        { "second and third swapped", head + piece(0) + piece(2) + piece(1) + piece(3), corrupted },
        { "second chunk repeated", head + piece(0) + piece(1) + piece(1) + piece(2) + piece(3), corrupted },
        { "second chunk left out", head + piece(0) + piece(2) + piece(3), corrupted },
        { "final chunk repeated", sealed + piece(3), corrupted },
        { "byte after the end", sealed + 'x', corrupted },
    };
}

RunGate::RunGate()
{
    FileCryptJob::setWorkerHookForTesting([this](const std::atomic_bool &cancel) {
        m_held.release();
        while (!m_open.tryAcquire(1, 5) && !cancel) { }
    });
}

RunGate::~RunGate()
{
    FileCryptJob::setWorkerHookForTesting({});
    release();
}

bool RunGate::waitUntilHeld(int timeoutMs)
{
    return m_held.tryAcquire(1, timeoutMs);
}

void RunGate::release()
{
    m_open.release();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray noise(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

} // namespace quillane::test
