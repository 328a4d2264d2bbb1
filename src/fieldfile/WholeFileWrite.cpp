#include "fieldfile/WholeFileWrite.h"

#include <QSaveFile>

namespace quillane {
namespace {

QString reasonOf(const QSaveFile &file)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return QStringLiteral("Not all of the data could be written.");
}

} // namespace

QString writeWholeAndCommit(QSaveFile &file, const QByteArray &bytes)
{
    // A write that stops short (disk full, file size limit) sets no error;
    // writing the rest again makes the system say why it stops.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = reasonOf(file);
            file.cancelWriting();
            return reason;
        }
        done += written;
    }
    if (!file.commit())
        return reasonOf(file);
    return {};
}

} // namespace quillane
