#include "fieldfile/WholeFileWrite.h"

#include "fieldfile/DurableSave.h"

#include <QSaveFile>

namespace quillane {

bool writeFully(QIODevice &device, const char *data, qint64 size)
{
    // A write that stops short (disk full, file size limit) sets no error;
    // writing the rest again makes the system say why it stops.
    qint64 done = 0;
    while (done < size) {
        const qint64 written = device.write(data + done, size - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QString writeWholeAndCommit(QSaveFile &file, const QByteArray &bytes)
{
    if (!writeFully(file, bytes.constData(), bytes.size())) {
        const QString reason = saveFailureReason(file);
        file.cancelWriting();
        return reason;
    }
    return commitDurably(file);
}

} // namespace quillane
