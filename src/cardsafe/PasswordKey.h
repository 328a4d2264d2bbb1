#pragma once

#include "cardsafe/EncryptedFileHeader.h"
#include "cardsafe/StreamCipher.h"

#include <QByteArray>

namespace quillane {

// The key of a file: Argon2id over the password's bytes with the header's
// salt and cost. False when the derivation's memory can't be had.
bool derivePasswordKey(const QByteArray &password, const EncryptedFileHeader &header, StreamKey &key);

} // namespace quillane
