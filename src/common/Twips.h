#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quillane {

// Layouts are given in twips (1440 to the inch); a logical pixel at 96 dpi is
// 15 twips. Qt scales logical pixels on high-dpi screens.
inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    // round half away from zero, so negative offsets mirror positive ones
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return { twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height) };
}

inline QSize twipsSize(int width, int height)
{
    return { twipsToPixels(width), twipsToPixels(height) };
}

inline QPoint twipsPoint(int left, int top)
{
    return { twipsToPixels(left), twipsToPixels(top) };
}

} // namespace quillane
