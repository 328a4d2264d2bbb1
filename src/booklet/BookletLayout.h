#pragma once

#include <QString>

#include <array>
#include <optional>

namespace quillane {

// The two booklet windows: one implementation, told apart by this value.
enum class BookletVariant { Shaded, Unshaded };

// Where the moving page elements stand for one calibration step, in twips.
// The staple marks share one top except at one step, where the middle pair
// stands lower; hence two values.
struct PagePlacement {
    int pageTop; // Picture1 and the top cut line Line1
    int staples; // Picture7, Picture10, Picture8, Picture11
    int middleStaples; // Picture6, Picture9
    int topCutMarks; // Label25, Label26
    int bottomCutMarks; // Label27, Label28
    int foldLabel; // Label24
    int foldLine; // Line5
    int bottomCutLine; // Line2
    int topMarker; // Text3; the restore pass leaves it where it is
};

// The calibration offset: slider positions 0 (top) to 20 (bottom), offset
// = 10 - position, shown as "10" ... "0" ... "-10".
namespace calibration {
inline constexpr int kPositionCount = 21;
inline constexpr int kCentrePosition = 10;

QString offsetText(int position);
// Exact comparison with the 21 offset texts: "+3", " 3" or "3.0" are none.
std::optional<int> positionForOffsetText(const QString &text);

// Row `position` of the layout table of a variant.
const PagePlacement &layoutRow(BookletVariant variant, int position);
// Where the restore pass after Open places the page for a stored offset
// text; nullopt when the text is none of the 21 offset texts.
std::optional<PagePlacement> restoreRow(BookletVariant variant, const QString &offsetText);
} // namespace calibration

} // namespace quillane
