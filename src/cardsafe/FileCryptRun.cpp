#include "cardsafe/FileCryptRun.h"

#include "cardsafe/BackgroundSync.h"
#include "cardsafe/FieldFileContent.h"
#include "cardsafe/LargeBuffer.h"
#include "cardsafe/PasswordKey.h"
#include "cardsafe/SecretWipe.h"
#include "fieldfile/DurableSave.h"
#include "fieldfile/WholeFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace quillane {
namespace {
using Outcome = FileCryptRun::Outcome;
using Result = FileCryptRun::Result;
using Header = EncryptedFileHeader;
using Writer = std::function<StreamCipher::Status(QIODevice &out, const StreamHooks &hooks)>;

// Content read between two syncs of the file being written.
constexpr qint64 kSyncStep = 2 * 1024 * 1024;

const char kChangedWhileRead[] = "The file changed while it was being read.";
const char kShortWrite[] = "Not all of the data could be written; the disk may be full.";

QString readError(const QFile &source)
{
    return source.error() != QFileDevice::NoError ? source.errorString()
                                                  : QString::fromLatin1(kChangedWhileRead);
}

// A rename would replace a read-only file too; the mode bits count as well,
// so root doesn't overwrite a read-only file.
bool replaceable(const QString &path)
{
    const QFileInfo info(path);
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

// The new file gets the old one's owner where we may give it (as root);
// QSaveFile already keeps the mode.
void keepOwner(QSaveFile &target, const QString &path)
{
    struct stat old { };
    if (::stat(QFile::encodeName(path).constData(), &old) == 0
        && ::fchown(target.handle(), old.st_uid, old.st_gid) != 0) {
        // Not ours to give (we aren't root): the new file stays ours.
    }
}

// Writes the new content through a temporary file beside the original and
// renames it over the original only once it is complete and on disk.
// Unbuffered, and every write's count checked: a buffered QSaveFile whose
// final flush fails (disk full) still commits the cut-off file.
Result replaceFile(
    const QString &path, const Writer &write, const CryptoReporter &report, const StreamHooks &hooks = {})
{
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return { Outcome::Unwritable, target.errorString() };
    keepOwner(target, path);
    const auto fail = [&target](Outcome outcome, const QString &reason = {}) {
        target.cancelWriting();
        return Result { outcome, reason };
    };
    // The disk takes the data while the rest is sealed.
    BackgroundSync syncer(target.handle());
    StreamHooks syncing = hooks;
    qint64 syncRequested = 0;
    syncing.progress = [&](qint64 done) {
        if (done - syncRequested >= kSyncStep) {
            syncer.request();
            syncRequested = done;
        }
        if (hooks.progress)
            hooks.progress(done);
    };
    const StreamCipher::Status status = write(target, syncing);
    if (const int syncError = syncer.stop(); syncError != 0 && status == StreamCipher::Status::Ok)
        return fail(Outcome::Unwritable, qt_error_string(syncError));
    switch (status) {
    case StreamCipher::Status::Ok:
        break;
    case StreamCipher::Status::Cancelled:
        return fail(Outcome::Cancelled);
    case StreamCipher::Status::ReadFailed:
        return fail(Outcome::Unreadable, QString::fromLatin1(kChangedWhileRead));
    case StreamCipher::Status::WriteFailed:
        return fail(Outcome::Unwritable,
            target.error() != QFileDevice::NoError ? target.errorString() : QString::fromLatin1(kShortWrite));
    default:
        if (report)
            report(streamFailure(status));
        return fail(Outcome::Refused);
    }
    if (!target.commit()) {
        const QString reason = target.error() != QFileDevice::NoError ? target.errorString()
                                                                      : QString::fromLatin1(kShortWrite);
        return fail(Outcome::Unwritable, reason);
    }
    // The file is replaced; a power cut could still undo that until the
    // folder is on disk too.
    if (const QString reason = syncFolderOf(path); !reason.isEmpty())
        return { Outcome::NotOnDisk, replacedButNotOnDisk(reason) };
    return { Outcome::Replaced, {} };
}

// The key for header, or false after reporting why there is none.
bool deriveKey(const QString &password, const Header &header, StreamKey &key, const CryptoReporter &report)
{
    QByteArray passwordBytes = password.toUtf8();
    const bool derived = derivePasswordKey(passwordBytes, header, key);
    wipe(passwordBytes);
    if (!derived && report)
        report(engineError(QString::fromLatin1(enginetexts::kOutOfMemory)));
    return derived;
}

// Derives the key for header, then streams the file at path through stream
// into its replacement; the key is wiped however the run ends.
template <typename Stream>
Result streamWithKey(const QString &path, const QString &password, const Header &header,
    const CryptoReporter &report, const StreamHooks &hooks, const Stream &stream)
{
    StreamKey key;
    if (!deriveKey(password, header, key, report))
        return { Outcome::Refused, {} };
    Result result { Outcome::Cancelled, {} };
    if (!hooks.cancelled()) {
        result = replaceFile(
            path, [&](QIODevice &out, const StreamHooks &writing) { return stream(out, key, writing); },
            report, hooks);
    }
    wipe(key);
    return result;
}

// Once the original is replaced, the open source is its last link: closing it
// frees the old content's blocks, which for a large file takes a while. The
// new file is in place and on disk by then, so that is left to another
// thread and the run ends at once.
Result closeReplaced(QFile &source, const Result &result)
{
    if (result.outcome == Outcome::Replaced || result.outcome == Outcome::NotOnDisk) {
        const int lastLink = ::dup(source.handle());
        if (lastLink >= 0)
            QThreadPool::globalInstance()->start([lastLink] { ::close(lastLink); });
    }
    source.close();
    return result;
}

// Opens the file a run will replace: why it can't be, or nothing.
std::optional<Result> openReplaceable(QFile &source)
{
    // Unbuffered: no copy of the content is left behind in a read buffer.
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Result { Outcome::Unreadable, source.errorString() };
    if (!replaceable(source.fileName()))
        return Result { Outcome::ReadOnly, {} };
    return std::nullopt;
}
} // namespace

Result FileCryptRun::encrypt(
    const QString &path, const QString &password, const CryptoReporter &report, const StreamHooks &hooks)
{
    QFile source(path);
    if (const auto refused = openReplaceable(source))
        return *refused;
    return closeReplaced(source, encryptStream(source, password, report, hooks));
}

Result FileCryptRun::decrypt(
    const QString &path, const QString &password, const CryptoReporter &report, const StreamHooks &hooks)
{
    QFile source(path);
    if (const auto refused = openReplaceable(source))
        return *refused;
    const QByteArray head = source.read(Header::kSize);
    Header header;
    const Header::Status status = Header::parse(head, header);
    const bool older = status == Header::Status::NoMagic
        || (status == Header::Status::Ok && header.version == Header::kVersionWholeFile);
    if (older) {
        if (!source.seek(0))
            return { Outcome::Unreadable, readError(source) };
        return closeReplaced(source, decryptWholeFile(source, password, report));
    }
    if (status != Header::Status::Ok) {
        // Refused before any key derivation or allocation it would ask for.
        if (report)
            report(headerFailure(status, head));
        return { Outcome::Refused, {} };
    }
    return closeReplaced(source, decryptStream(source, head, header, password, report, hooks));
}

Result FileCryptRun::encryptStream(
    QFile &source, const QString &password, const CryptoReporter &report, const StreamHooks &hooks)
{
    Header header;
    header.cost = clsCrypto::kdfCost();
    randombytes_buf(header.salt.data(), header.salt.size());
    return streamWithKey(source.fileName(), password, header, report, hooks,
        [&](QIODevice &out, const StreamKey &key, const StreamHooks &writing) {
            return StreamCipher::encrypt(source, out, key, header, writing);
        });
}

Result FileCryptRun::decryptStream(QFile &source, const QByteArray &headerBytes, const Header &header,
    const QString &password, const CryptoReporter &report, const StreamHooks &hooks)
{
    return streamWithKey(source.fileName(), password, header, report, hooks,
        [&](QIODevice &out, const StreamKey &key, const StreamHooks &writing) {
            return StreamCipher::decrypt(source, out, key, headerBytes, writing, fieldFileContent());
        });
}

// Version 1 and Windows-provider files: small card files, read whole.
Result FileCryptRun::decryptWholeFile(QFile &source, const QString &password, const CryptoReporter &report)
{
    QByteArray bytes = largeBuffer(source.size());
    const bool readWhole = source.read(bytes.data(), bytes.size()) == bytes.size() && source.atEnd();
    if (!readWhole) {
        wipe(bytes);
        return { Outcome::Unreadable, readError(source) };
    }
    clsCrypto crypto(report);
    crypto.setPassword(password);
    crypto.setInBuffer(std::move(bytes));
    if (!(crypto.GeneratePasswordKey() && crypto.DecryptFileData()))
        return { Outcome::Refused, {} };
    crypto.DestroySessionKey();
    // An empty content is written too: the empty file comes back.
    const QByteArray &content = crypto.OutBuffer();
    return replaceFile(
        source.fileName(),
        [&content](QIODevice &out, const StreamHooks &) {
            return writeFully(out, content.constData(), content.size()) ? StreamCipher::Status::Ok
                                                                        : StreamCipher::Status::WriteFailed;
        },
        report);
}

} // namespace quillane
