#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace quillane {

// Argon2id cost of one key derivation: passes over the memory, and the memory.
struct KdfCost {
    quint32 opsLimit = 0;
    quint32 memLimitKiB = 0;

    bool operator==(const KdfCost &other) const
    {
        return opsLimit == other.opsLimit && memLimitKiB == other.memLimitKiB;
    }
};

// The header of every file this program encrypts.
//
//   offset size
//    0      8  magic "QLNCRYPT"
//    8      1  format version (1 or 2)
//    9      1  key derivation (1: Argon2id v1.3)
//   10      4  Argon2id passes, little endian
//   14      4  Argon2id memory in KiB, little endian
//   18     16  salt
//   34     24  version 1: nonce; version 2: secretstream header
//
// Version 1 (read only): the XChaCha20-Poly1305 ciphertext of the record
// ("16", MD5 digest, content) follows, tag last, the header its associated data.
// Version 2: the content as a crypto_secretstream_xchacha20poly1305 stream in
// chunks (see StreamCipher), the header the first chunk's associated data.
//
// A file that does not start with the magic is an older file of the Windows
// provider (see LegacyCipher).
struct EncryptedFileHeader {
    static constexpr char kMagic[] = "QLNCRYPT";
    static constexpr int kMagicSize = 8;
    static constexpr quint8 kVersionWholeFile = 1;
    static constexpr quint8 kVersionStream = 2;
    static constexpr quint8 kKdfArgon2id13 = 1;
    static constexpr int kSaltSize = 16;
    static constexpr int kNonceSize = 24;
    static constexpr int kSize = kMagicSize + 1 + 1 + 4 + 4 + kSaltSize + kNonceSize;
    static constexpr int kTagSize = 16;

    // What a file may ask of the key derivation: at most about twice the
    // default (3 passes over 256 MiB) in memory and in passes × memory.
    static constexpr quint32 kMinOps = 1;
    static constexpr quint32 kMaxOps = 32;
    static constexpr quint32 kMinMemKiB = 8;
    static constexpr quint32 kMaxMemKiB = 512 * 1024;
    static constexpr quint64 kMaxWorkKiB = 6ull * 256 * 1024; // passes × memory

    enum class Status { Ok, NoMagic, Truncated, UnknownVersion, UnknownKdf, CostOutOfBounds };

    static bool startsWithMagic(const QByteArray &bytes);
    // Whether the bytes begin with a header of a version this program writes
    // or reads (older files of the Windows provider cannot be told apart).
    static bool startsWithKnownHeader(const QByteArray &bytes);
    // The same for the start of a file; false when it cannot be read.
    static bool isEncryptedFile(const QString &path);
    static bool costAllowed(const KdfCost &cost);
    // Reads the header at the start of bytes; header is set only on Ok.
    static Status parse(const QByteArray &bytes, EncryptedFileHeader &header);
    QByteArray serialize() const;

    quint8 version = kVersionStream;
    quint8 kdf = kKdfArgon2id13;
    KdfCost cost;
    std::array<unsigned char, kSaltSize> salt {};
    std::array<unsigned char, kNonceSize> nonce {};
};

} // namespace quillane
