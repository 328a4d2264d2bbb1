#pragma once

#include <QFont>

namespace quillane {

// Maps the classic Windows face names the layouts were drawn with onto
// installed, metric-compatible faces. Call once, before any window exists.
void installFontSubstitutions();

// A font by its classic face name and point size: the installed face that
// stands for it, at the size that keeps its texts as wide as the classic
// face drew them.
QFont classicFont(const char *family, qreal pointSize, bool bold = false);

} // namespace quillane
