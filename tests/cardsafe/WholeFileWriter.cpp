/*
 * Builds a whole-file encrypted record. It fills a header with the given key-derivation cost and a
 * fresh random salt and nonce, derives the key from the UTF-8 password, then seals the record in
 * one XChaCha20-Poly1305 call. The serialized header is placed in front of the ciphertext and is
 * authenticated as associated data.
 */
#include "WholeFileWriter.h"

#include "cardsafe/PasswordKey.h"

#include <sodium.h>

namespace quillane::test {

QByteArray wholeFileEncrypt(const QByteArray &record, const QString &password, const KdfCost &cost)
{
    EncryptedFileHeader header;
    header.version = EncryptedFileHeader::kVersionWholeFile;
    header.cost = cost;
    randombytes_buf(header.salt.data(), header.salt.size());
    randombytes_buf(header.nonce.data(), header.nonce.size());
    StreamKey key;
    // An empty array is returned if key derivation fails.
    if (!derivePasswordKey(password.toUtf8(), header, key))
        return {};
    const QByteArray head = header.serialize();
    QByteArray sealed = head;
    // The buffer keeps the header and makes room for the ciphertext, which is the record plus the
    // authentication tag.
    sealed.resize(head.size() + record.size() + EncryptedFileHeader::kTagSize);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char *>(sealed.data()) + head.size(),
        &length, reinterpret_cast<const unsigned char *>(record.constData()), record.size(),
        reinterpret_cast<const unsigned char *>(head.constData()), head.size(), nullptr, header.nonce.data(),
        key.data());
    return sealed;
}

} // namespace quillane::test
