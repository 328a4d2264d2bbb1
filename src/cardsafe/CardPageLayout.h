#pragma once

// Geometry of the card table page, in twips relative to its client area.

#include "common/ControlGeometry.h"

#include <Qt>

#include <array>

namespace quillane::cardlayout {

inline constexpr int kPageWidth = 15270;
inline constexpr int kPageHeight = 14580;

inline constexpr int kRowCount = 31;
inline constexpr int kColumnCount = 5;
inline constexpr int kTableCellCount = kRowCount * kColumnCount; // Text1..Text155
inline constexpr int kFirstTitle = 156;
inline constexpr int kCellCount = 160; // the titles are Text156..Text160

// Card name, account number, company name, phone number, expiration date.
inline constexpr std::array<int, kColumnCount> kColumnLefts = { 690, 2550, 4560, 6555, 8550 };
inline constexpr int kCellWidth = 2000;
inline constexpr int kCellHeight = 285;

inline constexpr std::array<int, kRowCount> kRowTops = {
    990,
    1230,
    1470,
    1710,
    1935,
    2190,
    2415,
    2670,
    2895,
    3150,
    3375,
    3630,
    3855,
    4110,
    4335,
    4590,
    4815,
    5070,
    5295,
    5550,
    5775,
    6030,
    6255,
    6510,
    6735,
    6990,
    7215,
    7470,
    7695,
    7950,
    8160,
};

// Cells that stand a little off their row or column; -1 keeps the usual value.
struct Departure {
    int cell;
    int left;
    int top;
};

inline constexpr std::array<Departure, 5> kDepartures = { {
    { 10, -1, 1245 },
    { 26, -1, 2175 },
    { 31, -1, 2400 },
    { 123, -1, 6750 },
    { 59, 6540, -1 },
} };

// The column titles: multi-line, centred, editable and saved with the table.
struct TitleCell {
    int cell;
    int left;
    int top;
    int width;
    int height;
    const char *initialText;
};

inline constexpr std::array<TitleCell, 5> kTitles = { {
    { 156, 690, 300, 1815, 615, "                                       \r\n      Card Name\r\n" },
    { 157, 2550, 300, 2000, 615, "                                       \r\n      Account Number\r\n" },
    { 158, 4560, 300, 2000, 630, "                                         Company Name\r\n" },
    { 159, 6555, 300, 2000, 630, "                                       \r\n   Phone Number\r\n" },
    { 160, 8550, 285, 2000, 615, "                                       \r\n    Expiration Date\r\n" },
} };

inline constexpr ControlGeometry kPicture1 = { "Picture1", "", 675, 300, 9825, 8175 };

inline constexpr std::array<ControlGeometry, 5> kButtons = { {
    { "Command1", "Exit", 10935, 300, 1710, 930 },
    { "ComDecrypt", "Encrypt  File", 10935, 1515, 1710, 480 },
    { "ComDe", "Decrypt  File", 10935, 2070, 1710, 480 },
    { "ComClear", "Clear", 10935, 2685, 1710, 885 },
    // Off the visible page: its enabled state is the print request flag.
    { "Command113", "", 25150, 1680, 135, 1530 },
} };

inline constexpr ControlGeometry kLabelencrypt = { "Labelencrypt", "", 10695, 3915, 2385, 4545 };

} // namespace quillane::cardlayout
