#pragma once

#include <QString>

namespace quillane {

// At most kExcerptLength characters of a text, for a problem line that
// quotes a field: a longer text is cut (never inside a surrogate pair), and
// the cut says how long the whole text is.
inline constexpr int kExcerptLength = 40;
QString textExcerpt(const QString &text);

} // namespace quillane
