#pragma once

#include <QByteArray>

namespace quillane {

// An uninitialised byte array for a whole file's content. Large ones get
// transparent huge pages: touching 64 MiB page by page costs about half a
// second on some virtual machines, against a few milliseconds in 2 MiB pages.
QByteArray largeBuffer(qsizetype size);

// A copy in such a buffer, sharing no storage with the source.
QByteArray largeCopy(QByteArrayView bytes);

} // namespace quillane
