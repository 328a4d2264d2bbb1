/*
 * Maps header and stream statuses to the messages an owner shows. Most become an engine error with
 * the fixed title and no icon. Stream failures after the key is proven become the corruption
 * message instead, with its own title and the information icon.
 */
#include "cardsafe/EngineMessages.h"

namespace quillane {

using namespace enginetexts;

CryptoMessage engineError(const QString &text)
{
    return { text, QString::fromLatin1(kErrorTitle), false };
}

CryptoMessage corruptionMessage()
{
    return { QString::fromLatin1(kCorrupted), QString::fromLatin1(kCorruptedTitle), true };
}

CryptoMessage headerFailure(EncryptedFileHeader::Status status, const QByteArray &file)
{
    using Status = EncryptedFileHeader::Status;
    switch (status) {
    case Status::NoMagic:
        return engineError(QString::fromLatin1(kNotEncrypted));
    case Status::Truncated:
        return engineError(QString::fromLatin1(kIncomplete));
    case Status::UnknownVersion:
        // This status comes only after the magic and size checks, so the version byte exists; it
        // is shown as a number.
        return engineError(
            QString::fromLatin1(kUnknownVersion).arg(quint8(file.at(EncryptedFileHeader::kMagicSize))));
    // Ok, an unknown key derivation and an out-of-bounds cost all fall through to the
    // damaged-header text.
    case Status::Ok:
    case Status::UnknownKdf:
    case Status::CostOutOfBounds:
        break;
    }
    return engineError(QString::fromLatin1(kBadHeader));
}

CryptoMessage streamFailure(StreamCipher::Status status)
{
    using Status = StreamCipher::Status;
    switch (status) {
    case Status::Incomplete:
        return engineError(QString::fromLatin1(kIncomplete));
    case Status::FirstChunkChanged:
    case Status::LaterChunkRefused:
    case Status::DataAfterEnd:
        // The key is proven (the first chunk opened, or its content began as
        // its format does): the content has changed.
        return corruptionMessage();
    // Every other status gets the wrong-password text, which also allows for a changed file.
    default:
        return engineError(QString::fromLatin1(kWrongPassword));
    }
}

} // namespace quillane
