/*
 * Runs clsCrypto's in-memory encryption and decryption. GeneratePasswordKey keeps the password's
 * UTF-8 bytes and builds the legacy keys. Encryption derives the session key from those bytes and
 * a fresh salt in the header, then streams the input buffer through StreamCipher. Decryption picks
 * its path from the header: a version 2 stream, a version 1 single AEAD seal of the whole content,
 * or the legacy block cipher, whose record DecryptFileData checks against its MD5 digest. Buffers
 * that hold secrets or content are wiped before being replaced, and each failure passes through
 * failWith, which stores the text and reports it.
 */
#include "cardsafe/clsCrypto.h"

#include "cardsafe/FieldFileContent.h"
#include "cardsafe/LargeBuffer.h"
#include "cardsafe/LegacyCipher.h"
#include "cardsafe/PasswordKey.h"
#include "cardsafe/SecretWipe.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace quillane {
namespace {
using Header = EncryptedFileHeader;
using namespace enginetexts;

// Argon2id at libsodium's "moderate" cost: well above OWASP's minimum
// (2 passes over 19 MiB), about 0.6 s on a current desktop.
constexpr KdfCost kDefaultCost { 3, 256 * 1024 };
// Process-wide and shared by every object; kdfCost() uses it only while its opsLimit is not zero.
KdfCost testCost;

// These tie the header's nonce and tag sizes and the session key's 32 bytes to libsodium's, so the
// offsets in decryptWholeFile hold.
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == Header::kNonceSize);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == Header::kTagSize);

// The record is the digest's length as two decimal digits, the digest, then
// the content. A shorter text has what there is of the digest and no content.
bool splitRecord(QByteArrayView record, QByteArrayView &digest, QByteArrayView &content)
{
    // Example: "03xyzHELLO" gives length 3 and digestEnd min(10, 5) = 5, so digest "xyz" and
    // content "HELLO"; "03xy" gives digestEnd min(4, 5) = 4, digest "xy" and empty content.
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (record.size() < 2 || !isDigit(record[0]) || !isDigit(record[1]))
        return false;
    const qsizetype length = (record[0] - '0') * 10 + (record[1] - '0');
    const qsizetype digestEnd = std::min(record.size(), 2 + length);
    digest = record.sliced(2, digestEnd - 2);
    content = record.sliced(digestEnd);
    return true;
}

bool recordVerifies(QByteArrayView record)
{
    QByteArrayView digest;
    QByteArrayView content;
    // The digest has to equal all 16 bytes of the content's MD5 hash, so a cut-off digest never
    // verifies.
    return splitRecord(record, digest, content)
        && QByteArrayView(QCryptographicHash::hash(content, QCryptographicHash::Md5)) == digest;
}

const unsigned char *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}
} // namespace

clsCrypto::clsCrypto(CryptoReporter report)
    : m_report(std::move(report))
{
    // sodium_init returns 0, or 1 when already initialised, and -1 only on failure.
    m_initialized = sodium_init() >= 0;
    if (!m_initialized)
        failWith(QString::fromLatin1(kInitFailed));
}

clsCrypto::~clsCrypto()
{
    // Also wipes the session key, the legacy keys and the UTF-8 password.
    DestroySessionKey();
    wipe(m_password);
    wipe(m_inBuffer);
    wipe(m_outBuffer);
    wipe(m_hashValue);
}

QString clsCrypto::Password() const
{
    return m_password;
}

void clsCrypto::setPassword(const QString &password)
{
    // The old password's bytes are wiped before the new one takes their place.
    wipe(m_password);
    m_password = unsharedCopy(password);
}

void clsCrypto::setInBuffer(const QByteArray &bytes)
{
    wipe(m_inBuffer);
    m_inBuffer = largeCopy(bytes);
}

void clsCrypto::setInBuffer(QByteArray &&bytes)
{
    // When another QByteArray shares the data, it is copied exactly as the const overload copies
    // it, not taken over.
    if (!bytes.isDetached())
        return setInBuffer(std::as_const(bytes));
    wipe(m_inBuffer);
    m_inBuffer = std::move(bytes);
}

bool clsCrypto::GeneratePasswordKey()
{
    if (!ready())
        return false;
    DestroySessionKey();
    // Kept for deriveKey, which runs only once a header's salt is known.
    m_passwordUtf8 = m_password.toUtf8();
    // Older files were keyed from the password in the Windows code page;
    // where that fails to verify, from its UTF-8 bytes.
    if (std::optional<QByteArray> ansi = LegacyCipher::windows1252(m_password)) {
        m_legacyKeys.push_back(LegacyCipher::keyFromPassword(*ansi));
        if (*ansi == m_passwordUtf8) {
            wipe(*ansi);
            m_keyGenerated = true;
            return true;
        }
        wipe(*ansi);
    }
    m_legacyKeys.push_back(LegacyCipher::keyFromPassword(m_passwordUtf8));
    m_keyGenerated = true;
    return true;
}

bool clsCrypto::EncryptMessageData()
{
    if (!ready())
        return false;
    if (!m_keyGenerated)
        return failWith(QString::fromLatin1(kNoKey));

    Header header;
    header.cost = kdfCost();
    // A fresh random salt for each encryption, so the same password gives a different key in every
    // file.
    randombytes_buf(header.salt.data(), header.salt.size());
    if (!deriveKey(header))
        return false;
    // Room for all of it at once: no reallocation leaves a copy behind.
    QByteArray sealed = largeBuffer(Header::kSize + StreamCipher::sealedSize(m_inBuffer.size()));
    // Only the capacity is kept; encrypt appends into it.
    sealed.resize(0);
    QBuffer in(&m_inBuffer);
    QBuffer out(&sealed);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    StreamCipher::encrypt(in, out, m_sessionKey, header);
    replaceOutBuffer(std::move(sealed));
    return true;
}

bool clsCrypto::DestroySessionKey()
{
    wipe(m_sessionKey);
    for (auto &key : m_legacyKeys)
        wipe(key);
    m_legacyKeys.clear();
    wipe(m_passwordUtf8);
    m_keyGenerated = false;
    return true;
}

bool clsCrypto::DecryptMessageData()
{
    if (!ready())
        return false;
    if (!m_keyGenerated)
        return failWith(QString::fromLatin1(kNoKey));
    m_decryptedStream = false;
    // decryptOwnFormat also falls back to the legacy path when parse finds no magic.
    return Header::startsWithMagic(m_inBuffer) ? decryptOwnFormat() : decryptLegacy();
}

bool clsCrypto::HashFile()
{
    if (!ready())
        return false;
    wipe(m_hashValue);
    // DecryptFileData compares this hash with the record's digest.
    m_hashValue = QCryptographicHash::hash(m_inBuffer, QCryptographicHash::Md5);
    m_hashLength = qint16(m_hashValue.size());
    return true;
}

// Each chunk's tag proves the content unchanged: no digest record any more.
bool clsCrypto::EncryptFileData()
{
    return EncryptMessageData();
}

bool clsCrypto::DecryptFileData()
{
    if (!DecryptMessageData())
        return false;
    // Stream content needs no digest record; only version 1 and legacy output hold one.
    if (m_decryptedStream)
        return true;
    QByteArrayView digest;
    QByteArrayView content;
    // The record's content becomes the input buffer, HashFile hashes it, and only a match makes it
    // the output.
    if (splitRecord(m_outBuffer, digest, content)) {
        wipe(m_inBuffer);
        m_inBuffer = largeCopy(content);
        if (!HashFile())
            return false;
        if (QByteArrayView(m_hashValue) == digest) {
            replaceOutBuffer(m_inBuffer);
            return true;
        }
    }
    // A mismatch or a text that is not a record leaves the output empty and reports corruption.
    replaceOutBuffer({});
    if (m_report)
        m_report(corruptionMessage());
    return false;
}

KdfCost clsCrypto::defaultKdfCost()
{
    return kDefaultCost;
}

KdfCost clsCrypto::kdfCost()
{
    // A zero opsLimit in testCost means no test cost is set.
    return testCost.opsLimit != 0 ? testCost : kDefaultCost;
}

void clsCrypto::setKdfCostForTesting(const KdfCost &cost)
{
    // A zero cost is always accepted, since it restores the default.
    Q_ASSERT(cost.opsLimit == 0 || Header::costAllowed(cost));
    testCost = cost;
}

bool clsCrypto::failWith(const QString &text)
{
    m_errorMsg = text;
    if (m_report)
        m_report(engineError(text));
    return false;
}

bool clsCrypto::ready()
{
    // failWith always returns false, so the result is just m_initialized, with the failure
    // reported.
    return m_initialized || failWith(QString::fromLatin1(kInitFailed));
}

bool clsCrypto::deriveKey(const EncryptedFileHeader &header)
{
    return derivePasswordKey(m_passwordUtf8, header, m_sessionKey) || failWith(QString::fromLatin1(kOutOfMemory));
}

bool clsCrypto::decryptOwnFormat()
{
    Header header;
    const Header::Status status = Header::parse(m_inBuffer, header);
    // Magic that parse does not accept as a header is treated as legacy data.
    if (status == Header::Status::NoMagic)
        return decryptLegacy();
    if (status != Header::Status::Ok) {
        const CryptoMessage message = headerFailure(status, m_inBuffer);
        return failWith(message.text);
    }
    if (!deriveKey(header))
        return false;
    // Version 2 is the chunked stream; any other version parse accepts goes to the single AEAD
    // seal.
    return header.version == Header::kVersionStream ? decryptStream() : decryptWholeFile(header);
}

bool clsCrypto::decryptStream()
{
    QByteArray plain = largeBuffer(m_inBuffer.size());
    plain.resize(0);
    QBuffer in(&m_inBuffer);
    QBuffer out(&plain);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    // The sealed chunks start after the header; the header bytes themselves go in as the first
    // chunk's associated data.
    in.seek(Header::kSize);
    const StreamCipher::Status status = StreamCipher::decrypt(
        in, out, m_sessionKey, m_inBuffer.left(Header::kSize), {}, fieldFileContent());
    if (status != StreamCipher::Status::Ok) {
        wipe(plain);
        const CryptoMessage message = streamFailure(status);
        // Informational messages go to the reporter as they are and do not replace m_errorMsg.
        if (!message.information)
            return failWith(message.text);
        if (m_report)
            m_report(message);
        return false;
    }
    m_decryptedStream = true;
    replaceOutBuffer(std::move(plain));
    return true;
}

bool clsCrypto::decryptWholeFile(const EncryptedFileHeader &header)
{
    // The least a whole file can hold: the header and one tag, which is exactly an empty content.
    if (m_inBuffer.size() < Header::kSize + Header::kTagSize)
        return failWith(QString::fromLatin1(kIncomplete));
    QByteArray plain = largeBuffer(m_inBuffer.size() - Header::kSize - Header::kTagSize);
    unsigned char nothing = 0; // where an empty record is "written"
    // libsodium needs a valid output pointer even when there is nothing to write.
    unsigned char *to = plain.isEmpty() ? &nothing : reinterpret_cast<unsigned char *>(plain.data());
    unsigned long long plainLength = 0;
    // The whole header is the associated data, so a change to any header byte fails the tag check.
    const int result = crypto_aead_xchacha20poly1305_ietf_decrypt(to, &plainLength, nullptr,
        bytesOf(m_inBuffer) + Header::kSize, m_inBuffer.size() - Header::kSize, bytesOf(m_inBuffer),
        Header::kSize, header.nonce.data(), m_sessionKey.data());
    if (result != 0) {
        wipe(plain);
        return failWith(QString::fromLatin1(kWrongPassword));
    }
    replaceOutBuffer(std::move(plain));
    return true;
}

bool clsCrypto::decryptLegacy()
{
    // The legacy cipher works on 8-byte blocks, so any other length, or nothing at all, cannot be
    // legacy ciphertext.
    if (m_inBuffer.isEmpty() || m_inBuffer.size() % 8 != 0)
        return failWith(QString::fromLatin1(kNotEncrypted));
    if (!m_legacyCipher)
        m_legacyCipher = std::make_unique<LegacyCipher>();
    if (!m_legacyCipher->isAvailable())
        return failWith(QString::fromLatin1(kLegacyUnavailable));

    // Any key may pass the padding check by chance; the record's digest tells
    // which one was right. Without a verified record, the first decryption
    // goes on to the digest check, which reports it.
    std::optional<QByteArray> unverified;
    for (const auto &key : m_legacyKeys) {
        std::optional<QByteArray> plain = m_legacyCipher->decrypt(key, m_inBuffer);
        if (!plain)
            continue;
        if (recordVerifies(*plain)) {
            if (unverified)
                wipe(*unverified);
            replaceOutBuffer(std::move(*plain));
            return true;
        }
        // Only the first unverified plaintext is kept; later ones are wiped straight away.
        if (unverified)
            wipe(*plain);
        else
            unverified = std::move(plain);
    }
    if (!unverified)
        return failWith(QString::fromLatin1(kLegacyWrongPassword));
    replaceOutBuffer(std::move(*unverified));
    return true;
}

void clsCrypto::replaceOutBuffer(QByteArray bytes)
{
    wipe(m_outBuffer);
    m_outBuffer = std::move(bytes);
}

} // namespace quillane
