/*
 * Constants that place the register page's controls, in twips from its client area. Each grid cell
 * takes its left, width, height and alignment from its column in kColumns and its top from its row
 * in kRowTops. kDepartures then overrides single fields by field number. The header fields,
 * buttons, labels and picture are listed one entry per control, with their own positions.
 */
#pragma once

// Geometry of the register page, in twips relative to its client area.

#include "common/ControlGeometry.h"
#include "fieldfile/RegisterGrid.h"

#include <Qt>

#include <array>

namespace quillane::registerlayout {

// The page's overall size; the columns, row tops and controls below are measured inside the same
// client-area frame.
inline constexpr int kPageWidth = 12855;
inline constexpr int kPageHeight = 11295;
// A negative left puts the page's edge slightly left of the client area's origin.
inline constexpr int kPageLeft = -45;
inline constexpr int kPageTop = 300;

// One column's horizontal place, its cell height and how its text is aligned; a cell's top comes
// from kRowTops instead.
struct ColumnGeometry {
    int left;
    int width;
    int height;
    Qt::Alignment alignment;
};

// Check no., Date, Description, Payment, Deposit, Sign, Balance.
inline constexpr std::array<ColumnGeometry, RegisterGrid::kColumnCount> kColumns = { {
    { 120, 555, 285, Qt::AlignHCenter },
    { 690, 870, 240, Qt::AlignHCenter },
    { 1575, 2685, 240, Qt::AlignHCenter },
    { 4275, 1080, 240, Qt::AlignRight },
    { 5385, 1080, 240, Qt::AlignRight },
    { 6495, 270, 240, Qt::AlignHCenter },
    { 6780, 1125, 240, Qt::AlignRight },
} };

// One top per row, indexed from row 1 at element 0. The spacing between rows is not constant: for
// example, row 1 starts at 765 and row 2 at 1005.
inline constexpr std::array<int, RegisterGrid::kRowCount> kRowTops = {
    765,
    1005,
    1245,
    1485,
    1710,
    1965,
    2190,
    2445,
    2670,
    2925,
    3150,
    3405,
    3630,
    3885,
    4110,
    4365,
    4590,
    4845,
    5070,
    5325,
    5550,
    5805,
    6030,
    6285,
    6510,
    6765,
    6990,
    7245,
    7470,
    7725,
    7935,
};

inline constexpr unsigned kEvenRowBackground = 0xE0E0E0;

// Cells that do not follow their column; -1 keeps the column's value.
struct Departure {
    // A field number, not a row or column index, so one entry moves exactly one cell.
    int field;
    int left;
    int top;
    int width;
    int height;
};

// Eighteen single-cell exceptions. For example, field 10 keeps its column's left, width and height
// but has top 750. Field 172 overrides both its top and its height.
inline constexpr std::array<Departure, 18> kDepartures = { {
    { 10, -1, 750, -1, -1 },
    { 17, -1, 1020, -1, -1 },
    { 19, -1, 1020, -1, -1 },
    { 49, -1, 2175, -1, -1 },
    { 75, -1, -1, 1095, -1 },
    { 117, -1, -1, 1095, -1 },
    { 120, -1, 4575, -1, -1 },
    { 126, -1, 4860, -1, -1 },
    { 131, -1, -1, 1065, -1 },
    { 155, -1, -1, -1, 255 },
    { 164, 675, -1, -1, -1 },
    { 166, -1, -1, 1095, -1 },
    { 172, -1, 6525, -1, 225 },
    { 173, -1, -1, 1095, -1 },
    { 194, -1, -1, 1095, -1 },
    { 209, -1, -1, 1095, -1 },
    { 213, -1, -1, -1, 240 },
    { 216, -1, -1, 1095, -1 },
} };

// The starting balance and the header fields above the grid.
struct HeaderField {
    // Unlike the grid cells, each header field carries its full geometry and an initial text.
    int field;
    int left;
    int top;
    int width;
    int height;
    bool multiLine;
    Qt::Alignment alignment;
    const char *initialText;
};

// The first entry, field 1, starts empty. The others carry captions whose "\r\n" breaks match
// multiLine being true; "Balance" is the only caption on a single line.
inline constexpr std::array<HeaderField, 8> kHeaderFields = { {
    { 1, 6780, 375, 1140, 345, false, Qt::AlignRight, "" },
    { 225, 120, 120, 555, 615, true, Qt::AlignHCenter, " Chk.\r\n No.\r\n" },
    { 224, 690, 120, 870, 615, true, Qt::AlignHCenter, "                    Date\r\n" },
    { 223, 1560, 120, 2715, 630, true, Qt::AlignLeft,
        "                                            \r\n         Description of Transaction\r\n" },
    { 222, 4275, 120, 1110, 630, true, Qt::AlignLeft, "   Payment / \r\n      Debit\r\n" },
    { 221, 5385, 120, 1080, 615, true, Qt::AlignLeft, "    Deposit / \r\n     Credit\r\n" },
    { 220, 6780, 120, 1140, 255, false, Qt::AlignHCenter, "Balance" },
    { 200, 6480, 120, 285, 615, true, Qt::AlignHCenter, "+\r\n-\r\n" },
} };

// Each entry gives an object name and a caption, followed by four numbers. An '&' in a caption
// marks that button's mnemonic letter.
inline constexpr std::array<ControlGeometry, 8> kButtons = { {
    { "CommandExit", "EXIT", 8085, 1275, 1500, 735 },
    { "Comcheck", "Blank Foldwright Printer", 8085, 2040, 1500, 1080 },
    { "Command9", "Important  Information Encripted Safe", 8085, 3150, 1500, 1125 },
    { "Command11", "Clear All Text Boxes to start a new page", 8085, 4305, 1500, 1095 },
    { "Command10", "&Save this page when Full", 8085, 5415, 1500, 945 },
    { "Command12", "Calculator", 8085, 6390, 1500, 720 },
    { "Command105", "Calendar", 8085, 7155, 1500, 720 },
    { "Command113", "", 25125, 1140, 135, 1530 },
} };

// The labels start with empty captions; their texts are set elsewhere.
inline constexpr std::array<ControlGeometry, 4> kLabels = { {
    { "Label3", "", 8040, 300, 1635, 210 },
    { "Label1", "", 8040, 540, 1635, 240 },
    { "Label2", "", 8040, 795, 1635, 330 },
    { "Label4", "", 9765, 1290, 2640, 6915 },
} };

inline constexpr ControlGeometry kPicture1 = { "Picture1", "", 135, 135, 7800, 8055 };
inline constexpr unsigned kHelpTextColor = 0xC00000;

} // namespace quillane::registerlayout
