#include "cardsafe/FileCryptRun.h"

#include "cardsafe/LargeBuffer.h"
#include "cardsafe/SecretWipe.h"
#include "fieldfile/WholeFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillane {

FileCryptRun::Result FileCryptRun::encrypt(
    const QString &path, const QString &password, const CryptoReporter &report)
{
    return run(path, password, report, true);
}

FileCryptRun::Result FileCryptRun::decrypt(
    const QString &path, const QString &password, const CryptoReporter &report)
{
    return run(path, password, report, false);
}

FileCryptRun::Result FileCryptRun::run(
    const QString &path, const QString &password, const CryptoReporter &report, bool encrypting)
{
    QFile source(path);
    // Unbuffered: no copy of the content is left behind in a read buffer.
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return { Outcome::Unreadable, source.errorString() };
    QByteArray bytes = largeBuffer(source.size());
    const bool readWhole = source.read(bytes.data(), bytes.size()) == bytes.size() && source.atEnd();
    const QString readError = source.error() != QFileDevice::NoError
        ? source.errorString()
        : QStringLiteral("The file changed while it was being read.");
    source.close();
    if (!readWhole) {
        wipe(bytes);
        return { Outcome::Unreadable, readError };
    }
    // Refused before any work: a rename would replace a read-only file too.
    // The mode bits count as well, so root doesn't overwrite a read-only file.
    const QFileInfo info(path);
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!info.isWritable() || !(info.permissions() & anyWrite)) {
        wipe(bytes);
        return { Outcome::ReadOnly, {} };
    }

    clsCrypto crypto(report);
    crypto.setPassword(password);
    crypto.setInBuffer(std::move(bytes));
    const bool done = encrypting
        ? crypto.HashFile() && crypto.GeneratePasswordKey() && crypto.EncryptFileData()
        : crypto.GeneratePasswordKey() && crypto.DecryptFileData();
    if (!done)
        return { Outcome::Refused, {} };
    crypto.DestroySessionKey();
    if (crypto.OutBuffer().isEmpty())
        return { Outcome::EmptyResult, {} };

    // Unbuffered, and the write's count checked: a buffered QSaveFile whose
    // final flush fails (disk full) still commits the cut-off file.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return { Outcome::Unwritable, target.errorString() };
    const QString reason = writeWholeAndCommit(target, crypto.OutBuffer());
    if (!reason.isEmpty())
        return { Outcome::Unwritable, reason };
    return { Outcome::Replaced, {} };
}

} // namespace quillane
