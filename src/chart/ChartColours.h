#pragma once

#include <QRgb>

namespace quillane::chartcolour {

// Fixed rather than taken from the palette: each mark keeps one colour that
// stands apart from all the others on any desktop theme.
constexpr QRgb kBackground = 0xffffffff;
constexpr QRgb kGrid = 0xffe6e6e6;
constexpr QRgb kZeroLine = 0xff8c8c8c;
constexpr QRgb kText = 0xff303030;
constexpr QRgb kLine = 0xff1f5fbf;
constexpr QRgb kPageStart = 0xff9a7bb0;
constexpr QRgb kBreak = 0xffd81b1b;
constexpr QRgb kHighlight = 0xff000000;
constexpr QRgb kPaidOut = 0xffe07b22;
constexpr QRgb kPaidIn = 0xff2e9e4f;

} // namespace quillane::chartcolour
