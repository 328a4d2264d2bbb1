#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace quillane {

// Writes all of bytes into an open (unbuffered) QSaveFile and commits it.
// Returns an empty text on success; otherwise the file is abandoned, the old
// one stays whole, and the text says why in the system's words ("No space
// left on device", "File too large").
QString writeWholeAndCommit(QSaveFile &file, const QByteArray &bytes);

} // namespace quillane
