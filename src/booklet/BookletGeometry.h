#pragma once

#include "booklet/BookletLayout.h"

#include <QString>

namespace quillane {

struct TwipsBox {
    int left;
    int top;
    int width;
    int height;
};

struct TwipsLine {
    int x1;
    int y1;
    int x2;
    int y2;
};

// Where every control of a booklet window stands, in twips of its client
// area, as the window is created (the layout pass moves some of them later).
// Looked up by the control's name; the two variants differ in a few values.
namespace bookletgeometry {

inline constexpr TwipsBox kWindow { -45, 300, 20910, 14580 };

// Controls with a box: pictures, labels, text fields, the slider, shapes.
TwipsBox box(BookletVariant variant, const QString &name);
// Line controls.
TwipsLine line(BookletVariant variant, const QString &name);

// The slider scale: one label per position, top to bottom.
TwipsBox scaleLabel(BookletVariant variant, int position);

// The inch labels beside the scale ("3/8 inch   Higher" ... "Center" ...).
struct InchLabel {
    const char *name;
    const char *text;
    int position; // the scale position it stands beside
};
inline constexpr InchLabel kInchLabels[] = {
    { "Label29", "1/8 inch   Higher", 7 },
    { "Label30", "1/4 inch   Higher", 4 },
    { "Label31", "3/8 inch   Higher", 1 },
    { "Label32", "1/8 inch   Lower", 13 },
    { "Label33", "1/4 inch   Lower", 16 },
    { "Label34", "3/8 inch   Lower", 19 },
    { "Label35", "Center", 10 },
};
TwipsBox inchLabel(BookletVariant variant, const InchLabel &label);

// The artwork a picture box shows (a resource path), empty for none.
QString artwork(BookletVariant variant, const QString &name);

} // namespace bookletgeometry
} // namespace quillane
