#include "common/Fonts.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace quillane {
namespace {

struct Substitution {
    const char *family;
    std::array<const char *, 3> replacements; // in order of preference, unused ones null
    // Size of the replacement against the classic face's size.
    qreal sizeFactor;
};

// MS Sans Serif is a bitmap face: at 8 pt (13 px) its texts are narrower than
// Arial's, and the windows were laid out to its widths. Liberation Sans (Arial's
// metrics) at 15/16 of the size is no wider than the bitmap face for any fixed
// text of ours ("Number of Copies": 84 px there, 80.4 px here, 88.5 px at full
// size). DejaVu, the fontconfig fallback, is wider still.
constexpr qreal kSansSerifFactor = 15.0 / 16.0;

constexpr Substitution kSubstitutions[] = {
    { "MS Sans Serif", { "Liberation Sans", "DejaVu Sans" }, kSansSerifFactor },
    { "Microsoft Sans Serif", { "Liberation Sans", "DejaVu Sans" }, kSansSerifFactor },
    { "MS Shell Dlg 2", { "Liberation Sans", "DejaVu Sans" }, kSansSerifFactor },
    { "Arial", { "Liberation Sans", "DejaVu Sans" }, 1.0 },
    { "Arial Narrow", { "Liberation Sans Narrow", "Liberation Sans", "DejaVu Sans Condensed" }, 1.0 },
    { "Verdana", { "DejaVu Sans", "Liberation Sans" }, 1.0 },
    { "MS Serif", { "Liberation Serif", "DejaVu Serif" }, 1.0 },
    { "Small Fonts", { "Liberation Sans", "DejaVu Sans" }, 1.0 },
};

qreal sizeFactorOf(const QString &family)
{
    for (const Substitution &s : kSubstitutions) {
        if (family.compare(QLatin1String(s.family), Qt::CaseInsensitive) == 0)
            return s.sizeFactor;
    }
    return 1.0;
}

// Whole pixels at 96 dpi, so the screen shows what the paper gets: Qt draws a
// fractional pixel size rounded on screen but exactly on a printer.
qreal wholePixelPoints(qreal points)
{
    const qreal pixels = std::max<qreal>(1, std::round(points * 96.0 / 72.0));
    return pixels * 72.0 / 96.0;
}

} // namespace

void installFontSubstitutions()
{
    for (const Substitution &s : kSubstitutions) {
        QStringList replacements;
        for (const char *replacement : s.replacements) {
            if (replacement)
                replacements.append(QString::fromLatin1(replacement));
        }
        QFont::removeSubstitutions(QString::fromLatin1(s.family));
        QFont::insertSubstitutions(QString::fromLatin1(s.family), replacements);
    }
}

QFont classicFont(const char *family, qreal pointSize, bool bold)
{
    const QString name = QString::fromLatin1(family);
    QFont font(name);
    const qreal factor = sizeFactorOf(name);
    font.setPointSizeF(factor == 1.0 ? pointSize : wholePixelPoints(pointSize * factor));
    font.setBold(bold);
    return font;
}

} // namespace quillane
