#pragma once

#include "cardsafe/EncryptedFileHeader.h"
#include "cardsafe/StreamCipher.h"

#include <QString>

#include <functional>

namespace quillane {

// A message of the engine, for its owner to show in a box with an OK button.
struct CryptoMessage {
    QString text;
    QString title;
    bool information = false; // the information icon; otherwise no icon
};
using CryptoReporter = std::function<void(const CryptoMessage &)>;

namespace enginetexts {
inline constexpr char kErrorTitle[] = "Encryption Error";
inline constexpr char kCorruptedTitle[] = "File Error";
inline constexpr char kCorrupted[] = "File has been corrupted since original encryption!";
inline constexpr char kInitFailed[] = "Unable to initialize the encryption library!";
inline constexpr char kNoKey[] = "No key has been generated from the password!";
inline constexpr char kOutOfMemory[] = "Not enough memory to generate the key from the password!";
inline constexpr char kWrongPassword[] = "Wrong password, or the file has been changed since it was encrypted!";
inline constexpr char kLegacyWrongPassword[]
    = "Wrong password, or the file is not encrypted or has been changed since it was encrypted!";
inline constexpr char kNotEncrypted[] = "This file is not encrypted, or it has been damaged!";
inline constexpr char kIncomplete[] = "The encrypted file is incomplete!";
inline constexpr char kUnknownVersion[]
    = "This file was encrypted in a format this program doesn't know (version %1)!";
inline constexpr char kBadHeader[] = "The encryption header of this file is damaged!";
inline constexpr char kLegacyUnavailable[]
    = "Unable to load OpenSSL's legacy provider, which older encrypted files need!";
} // namespace enginetexts

// An error of the engine: its fixed title, no icon.
CryptoMessage engineError(const QString &text);
// The integrity failure: its own title and the information icon.
CryptoMessage corruptionMessage();
// Why the header at the start of file was refused (status not Ok).
CryptoMessage headerFailure(EncryptedFileHeader::Status status, const QByteArray &file);
// Why a stream was refused; only for the statuses that say so of the file
// (first or later chunk refused or changed, incomplete, data after the end).
CryptoMessage streamFailure(StreamCipher::Status status);

} // namespace quillane
