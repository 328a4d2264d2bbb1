#pragma once

#include "cardsafe/StreamCipher.h"
#include "cardsafe/clsCrypto.h"

#include <QString>

class QFile;
class QIODevice;

namespace quillane {

// One in-place run over a file. New files are written, and version 2 files
// read, as a stream in constant memory; version 1 and Windows-provider files
// are small and go whole through clsCrypto. The result goes to a temporary
// file beside the original (same owner and mode), synced to disk and renamed
// over it, and then the folder is synced, so on every failure or cancellation
// before the rename the file stays byte for byte as it was. Runs on any thread: it touches no window.
class FileCryptRun {
public:
    enum class Outcome {
        Replaced, // the file now holds the result
        Refused, // the engine failed and has reported why
        Cancelled, // stopped on request; the file is as it was
        Unreadable, // the file could not be read (reason says why)
        ReadOnly, // the file may not be replaced
        Unwritable, // the new file could not be written (reason says why)
        NotOnDisk, // replaced, but the folder could not be synced (reason says why)
    };
    struct Result {
        Outcome outcome = Outcome::Refused;
        QString reason;
    };

    static Result encrypt(const QString &path, const QString &password, const CryptoReporter &report,
        const StreamHooks &hooks = {});
    static Result decrypt(const QString &path, const QString &password, const CryptoReporter &report,
        const StreamHooks &hooks = {});

private:
    static Result encryptStream(
        QFile &source, const QString &password, const CryptoReporter &report, const StreamHooks &hooks);
    static Result decryptStream(QFile &source, const QByteArray &headerBytes, const EncryptedFileHeader &header,
        const QString &password, const CryptoReporter &report, const StreamHooks &hooks);
    static Result decryptWholeFile(QFile &source, const QString &password, const CryptoReporter &report);
};

} // namespace quillane
