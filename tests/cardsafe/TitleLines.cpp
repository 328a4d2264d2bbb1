/*
 * Measures where a column title's dark pixels fall in a rendered picture of its field, and checks
 * that placement against a layout with a blank first line and a centred second line. titleInk
 * scans each row inside the frame inset and counts each run of consecutive dark rows as one text
 * line. It also widens a box around every dark pixel, then divides by scale so the result is in
 * logical pixels. titleMisplacement takes that result with the field's font and width, and returns
 * empty or a description of the first rule the title breaks.
 */
#include "TitleLines.h"

#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>

namespace quillane::test {
namespace {

// The field's sunken frame is two pixels wide and its text starts one pixel
// further in; the frame itself is dark and must not count as ink.
constexpr int kFrame = 2;
constexpr int kTextTop = 3;

// A row counts as ink when any pixel between left and right is darker than mid-grey (gray below
// 128).
bool darkRow(const QImage &picture, int y, int left, int right)
{
    for (int x = left; x < right; ++x) {
        if (qGray(picture.pixel(x, y)) < 128)
            return true;
    }
    return false;
}

} // namespace

TitleInk titleInk(const QImage &picture, double scale)
{
    // Skips the frame and the one-pixel gap before the text on every side. For example, at 600 dpi
    // the scale is 6.25, so the inset is ceil(3 × 6.25) = 19 device pixels; on screen it is 3.
    const int inset = qCeil((kFrame + 1) * scale);
    const int left = inset;
    const int right = picture.width() - inset;
    TitleInk ink;
    int top = -1;
    int bottom = -1;
    // The limits start crossed, so the first dark pixel found sets both of them.
    int leftmost = right;
    int rightmost = left - 1;
    bool previousDark = false;
    for (int y = inset; y < picture.height() - inset; ++y) {
        const bool dark = darkRow(picture, y, left, right);
        // A line is counted only on a light-to-dark change, so a light row between two dark runs
        // makes them two lines.
        if (dark && !previousDark)
            ++ink.lines;
        previousDark = dark;
        if (!dark)
            continue;
        top = top < 0 ? y : top;
        bottom = y;
        for (int x = left; x < right; ++x) {
            if (qGray(picture.pixel(x, y)) < 128) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    if (ink.lines > 0)
        ink.box = QRectF(
            leftmost / scale, top / scale, (rightmost + 1 - leftmost) / scale, (bottom + 1 - top) / scale);
    return ink;
}

QString titleMisplacement(const TitleInk &ink, const QFont &font, int fieldWidth, int blanks)
{
    if (ink.lines != 1)
        return QStringLiteral("the title's ink forms %1 lines").arg(ink.lines);
    const QFontMetricsF metrics(font);
    // The ink must start below the middle of the first text line, that is, below kTextTop plus
    // half the font height.
    if (ink.box.top() < kTextTop + metrics.height() / 2)
        return QStringLiteral("the title starts on the first line (ink from y %1)").arg(ink.box.top());
    // The blanks are part of the centred line, so the title's own centre shifts right by half
    // their advance.
    const double centre
        = fieldWidth / 2.0 + metrics.horizontalAdvance(QString(blanks, QLatin1Char(' '))) / 2.0;
    if (qAbs(ink.box.center().x() - centre) > 1.5)
        return QStringLiteral("the title is centred at %1, not at %2").arg(ink.box.center().x()).arg(centre);
    return {};
}

} // namespace quillane::test
