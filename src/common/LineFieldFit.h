#pragma once

class QLineEdit;
class QString;

namespace quillane {

// Whether the text shows whole in a one-line field of its present size and
// font: a longer text scrolls, and its start is cut off.
bool textFitsLineField(const QLineEdit *field, const QString &text);

} // namespace quillane
