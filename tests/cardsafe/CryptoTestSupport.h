#pragma once

#include "cardsafe/clsCrypto.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quillane::test {

// A key derivation cheap enough for tests; the default is checked on its own.
inline constexpr KdfCost kTestKdfCost { 1, 8 };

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

QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
// Deterministic bytes that look random.
QByteArray noise(int size, quint32 seed);

} // namespace quillane::test
