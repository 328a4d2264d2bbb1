#pragma once

#include "cardsafe/EncryptedFileHeader.h"
#include "cardsafe/EngineMessages.h"
#include "cardsafe/StreamCipher.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace quillane {

class LegacyCipher;

// Encrypts and decrypts a content held in memory under a password. One object
// serves one run and is then discarded; every failure is reported through the
// reporter and as false. Files of any size go through FileCryptRun, which
// streams them; this face serves small buffers and the older formats.
//
// Encrypt: setPassword, setInBuffer, GeneratePasswordKey, EncryptFileData,
// DestroySessionKey, then OutBuffer holds the file to write.
// Decrypt: setPassword, setInBuffer, GeneratePasswordKey, DecryptFileData,
// DestroySessionKey, then OutBuffer holds the content.
//
// New files get format version 2 (see EncryptedFileHeader and StreamCipher):
// each chunk's tag proves the content, so there is no digest record. Since
// every file has its own salt, the Argon2id key is derived when the salt is
// known (on encrypting or decrypting), not in GeneratePasswordKey. Version 1
// files and older files of the Windows provider still decrypt, record and all.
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
    bool decryptWholeFile(const EncryptedFileHeader &header);
    bool decryptStream();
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

    bool m_decryptedStream = false; // the last decryption needs no record check
    StreamKey m_sessionKey {};
    std::vector<std::array<unsigned char, 16>> m_legacyKeys;
    std::unique_ptr<LegacyCipher> m_legacyCipher;
};

} // namespace quillane
