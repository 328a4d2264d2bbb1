/*
 * Constants only: the window size, the faces and the rectangles, in twips, from which
 * CalculatorForm builds the calculator through twipsRect and classicFont. Frame1 holds the number
 * keys and Frame2 the operator keys. Each key's table entry gives its array index, caption,
 * position within its frame, width and face.
 */
#pragma once

// Where the calculator's controls stand, in twips of the client area (keys:
// of their frame), and the faces they are drawn in.

namespace quillane::CalculatorLayout {

inline constexpr int kWindowWidth = 3210;
inline constexpr int kWindowHeight = 4560;

struct Face {
    const char *family;
    double points;
    bool bold;
};

inline constexpr Face kWindowFace { "MS Sans Serif", 8.25, true };
inline constexpr Face kKeyFace { "Verdana", 9.75, false };
inline constexpr Face kEnterFace { "Verdana", 9.75, true };
inline constexpr Face kSignFace { "Verdana", 11.25, false };
inline constexpr Face kEqualsFace { "Verdana", 11.25, true };
inline constexpr Face kVariableFace { "MS Serif", 9.75, true };
inline constexpr Face kExpressionFace { "Verdana", 9.75, false };
inline constexpr Face kResultFace { "Verdana", 9, true };

struct Box {
    const char *name;
    int left, top, width, height;
};

inline constexpr Box kText1 { "Text1", 15, 30, 3135, 1455 };
inline constexpr Box kResult { "Result", 45, 2415, 3075, 315 };
// Frame1 spans 30 to 1620, which is where Frame2 starts. Both share top 2775 and height 1695, so
// they end at 4470, inside the 4560-twip window.
inline constexpr Box kFrame1 { "Frame1", 30, 2775, 1590, 1695 };
inline constexpr Box kFrame2 { "Frame2", 1620, 2775, 1575, 1695 };
inline constexpr Box kCommand1 { "Command1", 45, 1635, 1170, 720 };
// A 0xRRGGBB value handed to QColor::fromRgb as the Enter button's Button palette colour.
inline constexpr unsigned kCommand1BackColour = 0xE0E0E0;

struct Button {
    const char *name;
    const char *caption;
    int left, top, width, height;
};

// Del, BS, CLR and the memory keys, in Verdana 9.75.
inline constexpr Button kEditButtons[] = {
    { "DelButton", "Del", 1290, 1620, 540, 330 },
    { "BSButton", "BS", 1920, 1620, 540, 330 },
    { "CLRButton", "CLR", 2550, 1620, 540, 330 },
    { "MemoryRecall", "MR", 1290, 2025, 540, 330 },
    { "MemoryPlus", "M+", 1920, 2025, 540, 330 },
    { "MemoryMinus", "M-", 2550, 2025, 540, 330 },
};

// In Frame1 the columns start at 45, 570 and 1110, so 430-twip keys leave gaps of 95 and 110
// between them.
inline constexpr int kKeyWidth = 430;
// In Frame1 the rows start at 150, 540, 945 and 1335, about 390 to 405 apart, so a 320-twip key
// leaves space below it.
inline constexpr int kKeyHeight = 320;

struct Key {
    int index; // into the Num or Operator array; -1 for NumPeriod / CalculateButton
    const char *caption;
    // Unlike Button, a Key has no height of its own, and only its width varies. This lets "="
    // (left 45, width 975) reach 1020 and span the first two columns of Frame2.
    int left, top, width;
    const Face *face;
};

// Frame1; the middle row reads 6, 5, 4.
inline constexpr Key kNumberKeys[] = {
    { 7, "7", 45, 150, kKeyWidth, &kKeyFace },
    { 8, "8", 570, 150, kKeyWidth, &kKeyFace },
    { 9, "9", 1110, 150, kKeyWidth, &kKeyFace },
    { 6, "6", 45, 540, kKeyWidth, &kKeyFace },
    { 5, "5", 570, 540, kKeyWidth, &kKeyFace },
    { 4, "4", 1110, 540, kKeyWidth, &kKeyFace },
    { 1, "1", 45, 945, kKeyWidth, &kKeyFace },
    { 2, "2", 570, 945, kKeyWidth, &kKeyFace },
    { 3, "3", 1110, 945, kKeyWidth, &kKeyFace },
    { 0, "0", 570, 1335, kKeyWidth, &kKeyFace },
    { -1, ".", 1110, 1335, kKeyWidth, &kKeyFace },
};

// Frame2.
inline constexpr Key kOperatorKeys[] = {
    { 0, "+", 45, 150, kKeyWidth, &kSignFace },
    { 1, "-", 555, 150, kKeyWidth, &kSignFace },
    { 2, "(", 1095, 150, kKeyWidth, &kKeyFace },
    { 3, "x", 45, 540, kKeyWidth, &kKeyFace },
    { 4, "/", 555, 540, kKeyWidth, &kKeyFace },
    { 5, ")", 1095, 540, kKeyWidth, &kKeyFace },
    { 6, "\\", 45, 930, kKeyWidth, &kKeyFace },
    { 7, "%", 555, 945, kKeyWidth, &kKeyFace },
    { 8, "^", 1095, 945, kKeyWidth, &kKeyFace },
    { -1, "=", 45, 1305, 975, &kEqualsFace },
    { 9, "X", 1095, 1305, kKeyWidth, &kVariableFace },
};

} // namespace quillane::CalculatorLayout
