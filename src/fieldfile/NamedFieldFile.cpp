/*
 * Saves and loads a NamedFieldSet as a field file through FieldFileFormat. save encodes the set
 * before opening anything, then writes through QSaveFile and writeWholeAndCommit. load from a path
 * reads the whole file within a size limit and decodes it. load from a device reads the header,
 * then only as many payload bytes as the header announces. openFailureText turns a load result
 * into a message naming the file.
 */
#include "fieldfile/NamedFieldFile.h"

#include "fieldfile/BoundedFileRead.h"
#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/WholeFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillane {

FieldFileSaveResult NamedFieldFile::save(const NamedFieldSet &set, const QString &fileName, Access access)
{
    const QByteArray bytes = FieldFileFormat::encode(set);
    // encode returns an empty array only when a length overflows 32 bits. Any real encoding holds
    // at least the 12-byte header and the count word.
    if (bytes.isEmpty())
        return FieldFileSaveResult::failure(QStringLiteral("The data is too large for a field file."));

    QSaveFile file(fileName);
    // Unbuffered: a buffered QSaveFile can report a short write (full disk)
    // as success and commit a cut-off file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FieldFileSaveResult::failure(file.errorString());
    // If the owner-only permissions cannot be set, cancelWriting drops the temporary file so the
    // target keeps its old content.
    if (access == Access::OwnerOnly
        && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FieldFileSaveResult::failure(reason);
    }
    const QString reason = writeWholeAndCommit(file, bytes);
    return reason.isEmpty() ? FieldFileSaveResult::success() : FieldFileSaveResult::failure(reason);
}

FieldFileLoadResult NamedFieldFile::load(const QString &fileName, qint64 maximumSize)
{
    // Only regular files, opened read-only (never created) and without
    // waiting: a folder cannot be read and a pipe would block.
    const BoundedFileRead file = readBoundedFile(fileName, maximumSize);
    // A file that is too large is reported apart from the other failures; a missing file,
    // something that is not a regular file, and an unreadable one all become unreadable.
    if (file.failure == BoundedFileRead::Failure::TooLarge)
        return FieldFileLoadResult::tooLarge(file.reason);
    if (!file.ok())
        return FieldFileLoadResult::unreadable(file.reason);
    QString error;
    std::optional<NamedFieldSet> set = FieldFileFormat::decode(file.bytes, &error);
    if (!set)
        return FieldFileLoadResult::failure(error);
    return FieldFileLoadResult::success(std::move(*set));
}

FieldFileLoadResult NamedFieldFile::load(QIODevice &device)
{
    QString error;
    // A short read gives fewer than 12 bytes, which readHeader reports as an empty or too short
    // file.
    const QByteArray header = device.read(FieldFileFormat::kHeaderSize);
    const std::optional<quint32> length = FieldFileFormat::readHeader(header, &error);
    if (!length)
        return FieldFileLoadResult::failure(error);

    // Read in bounded steps: a forged length costs no more memory than the
    // bytes the device really holds.
    constexpr qsizetype kStep = 1 << 20;
    QByteArray payload;
    // For example, an announced length of 3 MiB takes three 1 MiB reads. An empty chunk, whether
    // from the end of data or an error, ends the load.
    while (quint64(payload.size()) < *length) {
        const qsizetype want = qsizetype(qMin<quint64>(kStep, *length - quint64(payload.size())));
        const QByteArray chunk = device.read(want);
        if (chunk.isEmpty())
            return FieldFileLoadResult::failure(QStringLiteral("The field file is cut short."));
        payload.append(chunk);
    }

    // Whatever follows the payload is left unread in the device.
    std::optional<NamedFieldSet> set = FieldFileFormat::decodePayload(payload, &error);
    if (!set)
        return FieldFileLoadResult::failure(error);
    return FieldFileLoadResult::success(std::move(*set));
}

QString openFailureText(const QString &fileName, const FieldFileLoadResult &loaded, const QString &notThisKind)
{
    const QString name = QFileInfo(fileName).fileName();
    // Only an unreadable result carries its own reason, after a blank line. Every other result is
    // described by notThisKind, whose %1 receives the bare file name.
    if (loaded.isUnreadable())
        return QStringLiteral("%1 could not be opened.\r\n\r\n%2").arg(name, loaded.errorText());
    return notThisKind.arg(name);
}

} // namespace quillane
