/*
 * Fills a stream key with libsodium's Argon2id over the password, using the header's salt and
 * cost.
 */
#include "cardsafe/PasswordKey.h"

#include <sodium.h>

namespace quillane {

static_assert(crypto_pwhash_SALTBYTES == EncryptedFileHeader::kSaltSize);

bool derivePasswordKey(const QByteArray &password, const EncryptedFileHeader &header, StreamKey &key)
{
    // Widened to size_t before multiplying by 1024, so the byte count is computed in size_t.
    return crypto_pwhash(key.data(), key.size(), password.constData(), std::size_t(password.size()),
               header.salt.data(), header.cost.opsLimit, std::size_t(header.cost.memLimitKiB) * 1024,
               crypto_pwhash_ALG_ARGON2ID13)
        == 0;
}

} // namespace quillane
