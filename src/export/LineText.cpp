/*
 * Replaces each control character not in keep with a visible character: a tab becomes a space and
 * any other becomes U+FFFD. When nothing needs replacing, the input itself is returned and no copy
 * is made.
 */
#include "export/LineText.h"

#include <algorithm>

namespace quillane {

bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}

QString withControlsShown(const QString &text, QStringView keep)
{
    // keep.contains is a linear scan, so each check costs the length of keep.
    const auto obeyed = [&](QChar c) { return isControlCharacter(c) && !keep.contains(c); };
    if (std::none_of(text.cbegin(), text.cend(), obeyed))
        return text; // tidy text: no copy
    QString shown = text;
    for (QChar &c : shown) {
        if (obeyed(c))
            c = c == QLatin1Char('\t') ? QChar(QLatin1Char(' ')) : QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

} // namespace quillane
