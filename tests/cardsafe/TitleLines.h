#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>

namespace quillane::test {

// The ink of a column title in a picture of its field: how many separate
// text lines it forms and the box around all of it, in the field's logical
// pixels. `scale` is device pixels per logical pixel (1 for a screen grab,
// dpi / 96 for paper).
struct TitleInk {
    int lines = 0;
    QRectF box;
};
TitleInk titleInk(const QImage &picture, double scale);

// Where a title belongs when it stands whole on the field's second line,
// after `blanks` blanks, the line centred in a field `fieldWidth` wide:
// empty when it does, else what is wrong.
QString titleMisplacement(const TitleInk &ink, const QFont &font, int fieldWidth, int blanks);

} // namespace quillane::test
