#include "common/Fonts.h"

#include <QStringList>

namespace quillane {

void installFontSubstitutions()
{
    // Liberation Sans is metric-compatible with Arial, which these faces were
    // drawn after; DejaVu (the fontconfig fallback) is noticeably wider.
    struct Substitution {
        const char *family;
        QStringList replacements;
    };
    const Substitution substitutions[] = {
        { "MS Sans Serif", { "Liberation Sans", "DejaVu Sans" } },
        { "Microsoft Sans Serif", { "Liberation Sans", "DejaVu Sans" } },
        { "MS Shell Dlg 2", { "Liberation Sans", "DejaVu Sans" } },
        { "Arial", { "Liberation Sans", "DejaVu Sans" } },
        { "Arial Narrow", { "Liberation Sans Narrow", "Liberation Sans", "DejaVu Sans Condensed" } },
        { "Verdana", { "DejaVu Sans", "Liberation Sans" } },
        { "MS Serif", { "Liberation Serif", "DejaVu Serif" } },
        { "Small Fonts", { "Liberation Sans", "DejaVu Sans" } },
    };
    for (const auto &s : substitutions) {
        QFont::removeSubstitutions(QString::fromLatin1(s.family));
        QFont::insertSubstitutions(QString::fromLatin1(s.family), s.replacements);
    }
}

QFont classicFont(const char *family, qreal pointSize, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace quillane
