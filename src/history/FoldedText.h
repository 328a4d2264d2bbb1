#pragma once

#include <QByteArray>
#include <QStringView>

namespace quillane {

// Whether "cafe" finds "Café": accents dropped when folding, or kept.
enum class AccentFolding { Kept, Ignored };

// A text made ready to be searched by byte comparison: each code point case
// folded as Qt::CaseInsensitive folds it (and its accents dropped when asked),
// written as UTF-8. A text folded this way holds another folded text exactly
// when the original texts hold each other ignoring case, so texts are folded
// once and searched many times with a plain byte search. A lone surrogate is
// written as its own three bytes, so it matches only itself.
void appendFolded(QStringView text, QByteArray &folded, AccentFolding accents = AccentFolding::Kept);
QByteArray foldedText(QStringView text, AccentFolding accents = AccentFolding::Kept);

} // namespace quillane
