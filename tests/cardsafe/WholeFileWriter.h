#pragma once

#include "cardsafe/EncryptedFileHeader.h"

#include <QByteArray>
#include <QString>

namespace quillane::test {

// Writes format version 1 files as this program did before it streamed:
// the record sealed whole with XChaCha20-Poly1305 under an Argon2id key, the
// header its associated data. The program now only reads the format.
QByteArray wholeFileEncrypt(const QByteArray &record, const QString &password, const KdfCost &cost);

} // namespace quillane::test
