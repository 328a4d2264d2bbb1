#pragma once

#include "cardsafe/EncryptedFileHeader.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace quillane {

class LegacyCipher;

// A message of the engine, for its owner to show in a box with an OK button.
struct CryptoMessage {
    QString text;
    QString title;
    bool information = false; // the information icon; otherwise no icon
};
using CryptoReporter = std::function<void(const CryptoMessage &)>;

// Encrypts and decrypts the whole content of a file under a password. One
// object serves one run and is then discarded; every failure is reported
// through the reporter and as false.
//
// Encrypt: setPassword, setInBuffer, HashFile, GeneratePasswordKey,
// EncryptFileData, DestroySessionKey, then OutBuffer holds the file to write.
// Decrypt: setPassword, setInBuffer, GeneratePasswordKey, DecryptFileData,
// DestroySessionKey, then OutBuffer holds the content.
//
// New files get the format described in EncryptedFileHeader: the record "16",
// MD5 digest of the content, content, sealed with XChaCha20-Poly1305 under an
// Argon2id key. Since every file has its own salt, the Argon2id key is derived
// when the salt is known (on encrypting or decrypting), not in
// GeneratePasswordKey. Older files of the Windows provider still decrypt.
class clsCrypto {
public:
    explicit clsCrypto(CryptoReporter report);
    ~clsCrypto(); // wipes every secret the object holds
    clsCrypto(const clsCrypto &) = delete;
    clsCrypto &operator=(const clsCrypto &) = delete;

    QString Password() const;
    void setPassword(const QString &password);
    const QByteArray &InBuffer() const { return m_inBuffer; }
    void setInBuffer(const QByteArray &bytes);
    // Takes the bytes over when no other copy shares them (no copy made).
    void setInBuffer(QByteArray &&bytes);
    const QByteArray &OutBuffer() const { return m_outBuffer; }
    const QString &ErrorMsg() const { return m_errorMsg; }

    bool GeneratePasswordKey();
    bool EncryptMessageData();
    bool DestroySessionKey();
    bool DecryptMessageData();
    bool HashFile();
    bool EncryptFileData();
    bool DecryptFileData();

    // The cost new files are encrypted with: the default, unless a test
    // lowered it for the whole process (a zero cost restores the default).
    static KdfCost defaultKdfCost();
    static KdfCost kdfCost();
    static void setKdfCostForTesting(const KdfCost &cost);

private:
    bool failWith(const QString &text);
    bool ready();
    bool deriveKey(const EncryptedFileHeader &header);
    bool decryptOwnFormat();
    bool decryptLegacy();
    void replaceOutBuffer(QByteArray bytes);

    CryptoReporter m_report;
    bool m_initialized = false;
    bool m_keyGenerated = false;

    QString m_password;
    QByteArray m_passwordUtf8;
    QByteArray m_inBuffer;
    QByteArray m_outBuffer;
    QString m_errorMsg;
    QByteArray m_hashValue;
    qint16 m_hashLength = 0;

    std::array<unsigned char, 32> m_sessionKey {};
    std::vector<std::array<unsigned char, 16>> m_legacyKeys;
    std::unique_ptr<LegacyCipher> m_legacyCipher;
};

} // namespace quillane
