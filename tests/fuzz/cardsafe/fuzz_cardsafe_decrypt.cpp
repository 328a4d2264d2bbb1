// Feeds arbitrary bytes to the decrypt path, in three ways chosen by the
// first byte: as a file of either format; as a record sealed in our format
// (the only way to get past the tag to the record checks); as a record in
// the older RC2 format. A decryption that succeeds must give back a record
// that really verifies.

#include "LegacyWriter.h"
#include "cardsafe/EncryptedFileHeader.h"
#include "cardsafe/clsCrypto.h"

#include <QCryptographicHash>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quillane;

namespace {
const QString kPassword = QStringLiteral("secret");

void ignore(const CryptoMessage &) { }

struct Decrypted {
    bool ok = false;
    QByteArray out;
};

Decrypted decryptFile(const QByteArray &file)
{
    clsCrypto crypto(ignore);
    crypto.setPassword(kPassword);
    crypto.setInBuffer(file);
    Decrypted result;
    result.ok = crypto.GeneratePasswordKey() && crypto.DecryptFileData();
    result.out = crypto.OutBuffer();
    if (!result.ok && !result.out.isEmpty())
        std::abort(); // a refused file leaves nothing behind
    return result;
}

QByteArray sealRecord(const QByteArray &record)
{
    clsCrypto crypto(ignore);
    crypto.setPassword(kPassword);
    crypto.setInBuffer(record);
    if (!crypto.GeneratePasswordKey() || !crypto.EncryptMessageData())
        std::abort();
    return crypto.OutBuffer();
}

// What a record that verifies holds, or nothing.
bool contentOf(const QByteArray &record, QByteArray &content)
{
    if (record.size() < 18 || !record.startsWith("16"))
        return false;
    content = record.mid(18);
    return QCryptographicHash::hash(content, QCryptographicHash::Md5) == record.mid(2, 16);
}

// A header within bounds may still ask for a slow key derivation; the
// fuzzer skips those rather than wait seconds per input.
bool tooSlow(const QByteArray &file)
{
    EncryptedFileHeader header;
    return EncryptedFileHeader::parse(file, header) == EncryptedFileHeader::Status::Ok
        && (header.cost.memLimitKiB > 1024 || header.cost.opsLimit > 4);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    clsCrypto::setKdfCostForTesting({ 1, 8 });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QByteArray content;
    switch (data[0] % 3) {
    case 0:
        if (!tooSlow(input))
            decryptFile(input);
        break;
    case 1: {
        const Decrypted result = decryptFile(sealRecord(input));
        if (result.ok != contentOf(input, content) || (result.ok && result.out != content))
            std::abort();
        break;
    }
    case 2: {
        const Decrypted result = decryptFile(test::legacyEncrypt(kPassword.toLatin1(), input));
        if (result.ok != contentOf(input, content) || (result.ok && result.out != content))
            std::abort();
        break;
    }
    }
    return 0;
}
