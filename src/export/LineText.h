#pragma once

#include <QString>
#include <QStringView>

namespace quillane {

// Characters that are not text but steer whoever reads it: C0 (NUL, tab,
// line feed, VT, FF, carriage return, ...), DEL, C1 (NEL among them) and the
// Unicode line and paragraph separators.
bool isControlCharacter(QChar c);

// The text with every control character shown rather than obeyed: a tab
// becomes a space, any other one U+FFFD, so a text can never break its line
// and what was there still shows. Characters in keep pass unchanged (for a
// format whose grammar quotes them).
QString withControlsShown(const QString &text, QStringView keep = {});

} // namespace quillane
