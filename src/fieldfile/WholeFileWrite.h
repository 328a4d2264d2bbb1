#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class QSaveFile;

namespace quillane {

// Writes all of bytes into an open (unbuffered) QSaveFile and commits it
// durably (its folder synced too). Returns an empty text on success;
// otherwise the text says why in the system's words ("No space left on
// device", "File too large"), and unless the replacement was already made
// the file is abandoned and the old one stays whole.
QString writeWholeAndCommit(QSaveFile &file, const QByteArray &bytes);

// Writes size bytes, writing again after a short write so that a device that
// stops (disk full, file size limit) sets its error with the system's reason.
bool writeFully(QIODevice &device, const char *data, qint64 size);

} // namespace quillane
