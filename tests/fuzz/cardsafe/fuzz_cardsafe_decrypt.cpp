// Feeds arbitrary bytes to the decrypt path, in ways chosen by the first byte:
//   0  as a file of any format (keys derived at the least cost: a header
//      within bounds is rewritten to it, so inputs explore the parser and the
//      stream rather than Argon2id);
//   1  as a record sealed in format version 1, 2 as a record in the Windows
//      provider's format (the only ways past the tag to the record checks);
//   3  as the content of a version 2 stream of several chunks, which the
//      next bytes then damage: cut at a chunk boundary or anywhere, chunks
//      swapped or repeated, one bit flipped;
//   4  as a content that must come back whole from version 2.
// A decryption that succeeds must give back exactly what was encrypted; a
// refused one leaves nothing behind.

#include "LegacyWriter.h"
#include "WholeFileWriter.h"
#include "cardsafe/EncryptedFileHeader.h"
#include "cardsafe/StreamCipher.h"
#include "cardsafe/clsCrypto.h"

#include <QCryptographicHash>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quillane;

namespace {
const QString kPassword = QStringLiteral("secret");
constexpr KdfCost kCheapest { EncryptedFileHeader::kMinOps, EncryptedFileHeader::kMinMemKiB };
constexpr int kOpsAt = 10;

void ignore(const CryptoMessage &) { }

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Decrypted {
    bool ok = false;
    QByteArray out;
};

Decrypted decryptFile(const QByteArray &file)
{
    clsCrypto crypto(ignore);
    crypto.setPassword(kPassword);
    crypto.setInBuffer(file);
    Decrypted result;
    result.ok = crypto.GeneratePasswordKey() && crypto.DecryptFileData();
    result.out = crypto.OutBuffer();
    check(result.ok || result.out.isEmpty()); // a refused file leaves nothing behind
    return result;
}

QByteArray encryptStream(const QByteArray &content)
{
    clsCrypto crypto(ignore);
    crypto.setPassword(kPassword);
    crypto.setInBuffer(content);
    check(crypto.GeneratePasswordKey() && crypto.EncryptFileData());
    return crypto.OutBuffer();
}

// What a record that verifies holds, or nothing.
bool contentOf(const QByteArray &record, QByteArray &content)
{
    if (record.size() < 18 || !record.startsWith("16"))
        return false;
    content = record.mid(18);
    return QCryptographicHash::hash(content, QCryptographicHash::Md5) == record.mid(2, 16);
}

// A header within bounds gets the least cost, which files sealed here have:
// the same parse and stream, without a slow derivation per input.
QByteArray atLeastCost(QByteArray file)
{
    EncryptedFileHeader header;
    if (EncryptedFileHeader::parse(file, header) == EncryptedFileHeader::Status::Ok && !(header.cost == kCheapest)) {
        header.cost = kCheapest;
        file.replace(0, EncryptedFileHeader::kSize, header.serialize());
    }
    return file;
}

void recordMustVerify(const QByteArray &record, const QByteArray &file)
{
    QByteArray content;
    const Decrypted result = decryptFile(file);
    check(result.ok == contentOf(record, content) && (!result.ok || result.out == content));
}

// A stream of the input repeated over up to three chunks, damaged as the first
// bytes say; it must decrypt whole if unchanged and be refused otherwise.
void damagedStream(const QByteArray &input)
{
    if (input.size() < 6)
        return;
    const auto byte = [&input](int at) { return quint8(input[at]); };
    const QByteArray seed = input.mid(6);
    // Up to two whole chunks and a part: every boundary case, without the
    // page faults of large buffers dominating each run.
    const qint64 length = qint64(byte(0) % 3) * StreamCipher::kChunkSize + byte(1) * 8;
    QByteArray content;
    while (content.size() < length && !seed.isEmpty())
        content += seed;
    content.truncate(length);
    const QByteArray sealed = encryptStream(content);
    const qint64 header = EncryptedFileHeader::kSize;
    const qint64 chunk = StreamCipher::kSealedChunkSize;
    const qint64 chunks = (sealed.size() - header + chunk - 1) / chunk;
    const auto piece = [&](qint64 index) { return sealed.mid(header + index * chunk, chunk); };
    const qint64 first = byte(3) % chunks;
    const qint64 second = byte(4) % chunks;
    const qint64 position = (qint64(byte(4)) << 16 | qint64(byte(5)) << 8 | byte(3)) % sealed.size();

    QByteArray damaged;
    switch (byte(2) % 5) {
    case 0: // cut at a chunk boundary
        damaged = sealed.left(header + first * chunk);
        break;
    case 1: // cut anywhere
        damaged = sealed.left(position);
        break;
    case 2: // two chunks swapped
        damaged = sealed.left(header);
        for (qint64 i = 0; i < chunks; ++i)
            damaged += piece(i == first ? second : i == second ? first : i);
        break;
    case 3: // a chunk repeated
        damaged = sealed.left(header + (first + 1) * chunk) + piece(first) + sealed.mid(header + (first + 1) * chunk);
        break;
    case 4: // a bit flipped
        damaged = sealed;
        damaged[position] = char(damaged[position] ^ (1 << (byte(5) % 8)));
        break;
    }
    const Decrypted result = decryptFile(damaged);
    check(result.ok == (damaged == sealed));
    check(!result.ok || result.out == content);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    clsCrypto::setKdfCostForTesting(kCheapest);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 5) {
    case 0:
        decryptFile(atLeastCost(input));
        break;
    case 1:
        recordMustVerify(input, test::wholeFileEncrypt(input, kPassword, kCheapest));
        break;
    case 2:
        recordMustVerify(input, test::legacyEncrypt(kPassword.toLatin1(), input));
        break;
    case 3:
        damagedStream(input);
        break;
    case 4: {
        const Decrypted result = decryptFile(encryptStream(input));
        check(result.ok && result.out == input);
        break;
    }
    }
    return 0;
}
