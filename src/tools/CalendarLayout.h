/*
 * Constants, in twips, for the mini calendar: the window size, the month and year rows with their
 * arrow pictures, and Picture3, which holds seven weekday headings and six rows of day cells.
 */
#pragma once

// Where the mini calendar's controls stand, in twips of the client area
// (arrows: of their picture box; headings and day cells: of Picture3).

namespace quillane::CalendarLayout {

inline constexpr int kWindowWidth = 3225;
inline constexpr int kWindowHeight = 4200;

struct Box {
    const char *name;
    int left, top, width, height;
};

inline constexpr Box kMonthYearLabel { "MonthYearLabel", 105, 30, 2985, 390 };
inline constexpr Box kLabel8 { "Label8", 210, 510, 1380, 240 };
inline constexpr Box kPicture1 { "Picture1", 1650, 495, 225, 315 };
inline constexpr Box kMonthList { "MonthList", 1860, 510, 1320, 315 };
inline constexpr Box kLabel9 { "Label9", 150, 840, 1410, 285 };
inline constexpr Box kPicture2 { "Picture2", 1650, 855, 225, 315 };
inline constexpr Box kYearList { "YearList", 1890, 855, 1305, 315 };
// Picture3 ends at 1230 + 2955 = 4185, just inside the 4200-twip window.
inline constexpr Box kPicture3 { "Picture3", 0, 1230, 3210, 2955 };

// Arrow boxes are relative to their picture box. Monthup starts 30 twips left of its box, and each
// up arrow (top 0, height 135) overlaps its down arrow (top 120) by 15 twips.
inline constexpr Box kMonthup { "Monthup", -30, 0, 195, 135 };
inline constexpr Box kMonthDn { "MonthDn", -15, 120, 195, 135 };
inline constexpr Box kYearUp { "YearUp", 0, 0, 165, 135 };
inline constexpr Box kYearDn { "YearDn", 0, 120, 165, 135 };

inline constexpr const char *kArrowUpPicture = ":/tools/arrow-up.xpm";
inline constexpr const char *kArrowDownPicture = ":/tools/arrow-down.xpm";

inline constexpr const char *kHeadings[] = { "  Sun", "  Mon", "  Tue", "  Wed", "  Thu", "  Fri", "  Sat" };
inline constexpr int kHeadingTop = 90;
inline constexpr int kHeadingWidth = 435;
inline constexpr int kHeadingHeight = 255;

inline constexpr int kColumnStep = 450;
inline constexpr int kCellLeft = 30;
// One top per row of day cells, six in all.
inline constexpr int kCellTops[] = { 510, 900, 1320, 1710, 2130, 2520 };
inline constexpr int kCellWidth = 375;
inline constexpr int kCellHeight = 315;

inline constexpr unsigned kNavy = 0x000080;
inline constexpr unsigned kSundayHeading = 0xFF0000;
inline constexpr unsigned kSundayDays = 0xC00000;
inline constexpr unsigned kToday = 0x80FF80;

} // namespace quillane::CalendarLayout
