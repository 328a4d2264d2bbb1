#pragma once

#include "cardsafe/EncryptedFileHeader.h"
#include "cardsafe/StreamCipher.h"
#include "cardsafe/clsCrypto.h"

#include <QByteArray>
#include <QList>
#include <QSemaphore>
#include <QString>

namespace quillane::test {

// A key derivation cheap enough for tests; the default is checked on its own.
inline constexpr KdfCost kTestKdfCost { 1, 8 };

inline const QString kWrongPasswordText
    = QStringLiteral("Wrong password, or the file has been changed since it was encrypted!");
inline const QString kCorruptedText = QStringLiteral("File has been corrupted since original encryption!");
inline const QString kIncompleteText = QStringLiteral("The encrypted file is incomplete!");

// Collects the engine's messages instead of showing them.
struct CryptoMessages {
    QList<CryptoMessage> seen;
    CryptoReporter reporter()
    {
        return [this](const CryptoMessage &message) { seen.append(message); };
    }
};

// An encrypt run in the engine's call order; the ciphertext, or empty on failure.
QByteArray engineEncrypt(const QByteArray &content, const QString &password, CryptoMessages &messages);

struct EngineDecryption {
    bool ok = false;
    QByteArray out;
};
// A decrypt run in the engine's call order.
EngineDecryption engineDecrypt(
    const QByteArray &encrypted, const QString &password, CryptoMessages &messages);

// The password the damaged files below are sealed under.
inline const QString kDamagePassword = QStringLiteral("secret");

// A version 2 file damaged in one way, and the message it must be refused with
// when opened with password.
struct StreamDamage {
    const char *name;
    QByteArray file;
    CryptoMessage message;
    QString password = kDamagePassword;
};
// Every damage that matters to a stream, sealed by the engine under
// kDamagePassword: flipped bits in header, first chunk, later chunk and tag;
// cuts at, between and inside chunks, of content that is a named-field file
// (one chunk as a card table, or several) and of content that is not; chunks
// swapped or repeated; bytes after the end; a wrong password.
QList<StreamDamage> streamDamages();

// Holds every run of the file encryption window at its start, on its worker,
// until released or cancelled, so a test sees the window during a run.
class RunGate {
public:
    RunGate();
    ~RunGate(); // releases a held run
    RunGate(const RunGate &) = delete;
    RunGate &operator=(const RunGate &) = delete;
    bool waitUntilHeld(int timeoutMs = 10000);
    void release();

private:
    QSemaphore m_held;
    QSemaphore m_open;
};

// A stream-format file sealed by libsodium alone, chunk by chunk: the
// reference our files must equal in form. header's stream part is filled in.
QByteArray sodiumSeal(const QByteArray &content, const StreamKey &key, EncryptedFileHeader header);
// Opens a stream-format file with libsodium alone; false unless every chunk
// is authentic (the header bound to the first) and only the last is final.
bool sodiumOpen(const QByteArray &file, const StreamKey &key, QByteArray &content);

QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
// Deterministic bytes that look random.
QByteArray noise(int size, quint32 seed);

} // namespace quillane::test
