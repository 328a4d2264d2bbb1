/*
 * Reads and writes the fixed-size header at the start of encrypted files: magic, version,
 * key-derivation id, two little-endian Argon2id cost words, salt and nonce, at offsets derived
 * from the field sizes. parse checks the fields in order and returns the first failing status,
 * filling the caller's header only when every check passes. serialize writes the same layout back.
 * costAllowed bounds how much work and memory a file may ask the key derivation to spend.
 */
#include "cardsafe/EncryptedFileHeader.h"

#include "fieldfile/SavedFileKind.h"

#include <QFile>

#include <cstring>

namespace quillane {
namespace {
// Other parts of the program tell an encrypted file by its magic.
constexpr bool sameMagic(const char *a, const char *b, int size)
{
    // Recursive so that it can run at compile time inside the static_assert, where memcmp cannot.
    return size == 0 || (*a == *b && sameMagic(a + 1, b + 1, size - 1));
}
// The build fails if this magic and the one the rest of the program checks differ in size or in
// any byte.
static_assert(EncryptedFileHeader::kMagicSize == kEncryptedFileMagicSize
              && sameMagic(EncryptedFileHeader::kMagic, kEncryptedFileMagic, kEncryptedFileMagicSize));
// Offsets follow from the sizes: version 8, kdf 9, passes 10, memory 14, salt 18, nonce 34, and 34
// + 24 gives the 58-byte kSize.
constexpr int kVersionAt = EncryptedFileHeader::kMagicSize;
constexpr int kKdfAt = kVersionAt + 1;
constexpr int kOpsAt = kKdfAt + 1;
constexpr int kMemAt = kOpsAt + 4;
constexpr int kSaltAt = kMemAt + 4;
constexpr int kNonceAt = kSaltAt + EncryptedFileHeader::kSaltSize;
static_assert(kNonceAt + EncryptedFileHeader::kNonceSize == EncryptedFileHeader::kSize);

// Builds the value from the highest byte down, so bytes 01 00 00 00 give 1. The caller must hold
// at + 4 bytes.
quint32 readLittleEndian32(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

void writeLittleEndian32(char *to, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        to[i] = char((value >> (8 * i)) & 0xff);
}
} // namespace

bool EncryptedFileHeader::startsWithMagic(const QByteArray &bytes)
{
    return bytes.size() >= kMagicSize && std::memcmp(bytes.constData(), kMagic, kMagicSize) == 0;
}

bool EncryptedFileHeader::startsWithKnownHeader(const QByteArray &bytes)
{
    // The size check comes first so the version byte read below is always in range.
    if (bytes.size() < kSize || !startsWithMagic(bytes))
        return false;
    const quint8 version = quint8(bytes[kVersionAt]);
    return version == kVersionWholeFile || version == kVersionStream;
}

bool EncryptedFileHeader::isEncryptedFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && startsWithKnownHeader(file.read(kSize));
}

bool EncryptedFileHeader::costAllowed(const KdfCost &cost)
{
    // Each bound can pass while the product fails. 3 passes × 262144 KiB = 786432 is allowed, but
    // 4 × 524288 = 2097152 exceeds the 1572864 limit.
    return cost.opsLimit >= kMinOps && cost.opsLimit <= kMaxOps && cost.memLimitKiB >= kMinMemKiB
        && cost.memLimitKiB <= kMaxMemKiB && quint64(cost.opsLimit) * cost.memLimitKiB <= kMaxWorkKiB;
}

EncryptedFileHeader::Status EncryptedFileHeader::parse(const QByteArray &bytes, EncryptedFileHeader &header)
{
    // startsWithMagic needs at least 8 bytes, so a shorter file reports NoMagic. Truncated means
    // the magic is there but the rest of the header is not.
    if (!startsWithMagic(bytes))
        return Status::NoMagic;
    if (bytes.size() < kSize)
        return Status::Truncated;
    // Fields go into a local so the caller's header stays untouched on every refusal.
    EncryptedFileHeader read;
    read.version = quint8(bytes[kVersionAt]);
    if (read.version != kVersionWholeFile && read.version != kVersionStream)
        return Status::UnknownVersion;
    read.kdf = quint8(bytes[kKdfAt]);
    if (read.kdf != kKdfArgon2id13)
        return Status::UnknownKdf;
    read.cost = { readLittleEndian32(bytes, kOpsAt), readLittleEndian32(bytes, kMemAt) };
    if (!costAllowed(read.cost))
        return Status::CostOutOfBounds;
    std::memcpy(read.salt.data(), bytes.constData() + kSaltAt, kSaltSize);
    std::memcpy(read.nonce.data(), bytes.constData() + kNonceAt, kNonceSize);
    header = read;
    return Status::Ok;
}

QByteArray EncryptedFileHeader::serialize() const
{
    // Leaving the buffer uninitialized is harmless: the writes below cover all kSize bytes, from
    // offset 0 through 57.
    QByteArray bytes(kSize, Qt::Uninitialized);
    char *out = bytes.data();
    std::memcpy(out, kMagic, kMagicSize);
    out[kVersionAt] = char(version);
    out[kKdfAt] = char(kdf);
    writeLittleEndian32(out + kOpsAt, cost.opsLimit);
    writeLittleEndian32(out + kMemAt, cost.memLimitKiB);
    std::memcpy(out + kSaltAt, salt.data(), kSaltSize);
    std::memcpy(out + kNonceAt, nonce.data(), kNonceSize);
    return bytes;
}

} // namespace quillane
