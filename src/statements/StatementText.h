#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace quillane {

// Bank files come in UTF-8 or in Windows-1252 (which covers Latin-1's
// letters). Text that is valid UTF-8 reads as UTF-8, anything else as
// Windows-1252, so no byte is ever lost or replaced.
bool isValidUtf8(const QByteArray &bytes);
QString windows1252Text(const QByteArray &bytes);
QString bankText(const QByteArray &bytes);

// A fixed-size text field that may lack its terminating NUL and may be cut
// in the middle of a UTF-8 character: read up to the NUL or the end; a
// field filled to the end loses a trailing partial UTF-8 character.
QByteArray boundedField(const char *field, std::size_t size);

// The bytes without a leading UTF-8 byte-order mark.
QByteArray withoutByteOrderMark(const QByteArray &bytes);

} // namespace quillane
