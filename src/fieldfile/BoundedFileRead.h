#pragma once

#include <QByteArray>
#include <QString>

namespace quillane {

// What a file looked like when it was last read, to tell whether it may have
// changed since: the same file (device and inode), size, and modification and
// change times to the nanosecond. A program can set the modification time
// back; the change time it cannot, and every write or rename moves it.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1; // -1: there was no file to look at
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    // False when the file changed so shortly before the look that a change
    // in the same clock tick would leave every field as it is.
    bool settled = false;

    bool operator==(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
    // Whether a file read with this stamp is known to hold the same content
    // as one that has the stamp now.
    bool unchangedAt(const FileStamp &now) const { return settled && *this == now; }

    // The file a path names (links followed); size -1 when there is none.
    static FileStamp of(const QString &path);
};

// A whole file read into memory, never more of it than the caller allows.
// The file is opened without blocking and checked through the descriptor
// itself, so a pipe or device put in its place after any earlier look is
// refused rather than waited on; its size is checked before a byte is read.
struct BoundedFileRead {
    enum class Failure { None, Missing, NotAFile, TooLarge, Unreadable };

    QByteArray bytes;
    Failure failure = Failure::None;
    QString reason; // a sentence ready for a message, empty when read
    qint64 size = -1; // the file's size when it was opened, -1 when not a file

    bool ok() const { return failure == Failure::None; }
};

// Reads a regular file of at most maximumSize bytes (negative: no limit).
BoundedFileRead readBoundedFile(const QString &path, qint64 maximumSize);

// "82,459 bytes" with the digits grouped, for messages about file sizes.
QString byteCountText(qint64 bytes);

} // namespace quillane
