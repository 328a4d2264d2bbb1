/*
 * Computes what the mini calendar's month grid shows: the weekday column of the 1st, which day
 * each of the 42 cells holds, the cell for today, the padded day label and the caption. dayInCell
 * and todayCell both build on firstWeekday and are inverses, so cell c shows day d exactly when c
 * = d + firstWeekday() - 2. The static arrow helpers work on a bare year and month and return list
 * selections rather than changing any CalendarMonth.
 */
#include "tools/CalendarMonth.h"

namespace quillane {

CalendarMonth::CalendarMonth(int year, int month)
    : m_year(year)
    , m_month(month)
{
}

int CalendarMonth::daysInMonth(int year, int month)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // Example: 1900 is divisible by 100 but not by 400, so February has 28 days, while 2000
        // gets 29.
        if (year % 4 != 0 || (year % 100 == 0 && year % 400 != 0))
            return 28;
        return 29;
    default:
        return 31;
    }
}

// Maps Qt's Monday = 1 … Sunday = 7 onto Sunday = 1 … Saturday = 7: Sunday gives 7 % 7 + 1 = 1 and
// Monday gives 1 % 7 + 1 = 2.
int CalendarMonth::firstWeekday() const
{
    // QDate counts Monday = 1 … Sunday = 7.
    return QDate(m_year, m_month, 1).dayOfWeek() % 7 + 1;
}

int CalendarMonth::dayInCell(int cell) const
{
    // Cells before the 1st give a day of 0 or less. Example: with the 1st on a Wednesday
    // (firstWeekday 4), cell 3 gives 3 - 3 + 1 = 1, and cell 2 gives 0, which is a hidden cell.
    const int day = cell - (firstWeekday() - 1) + 1;
    return day >= 1 && day <= dayCount() ? day : 0;
}

QString CalendarMonth::dayText(int day)
{
    return day < 10 ? QStringLiteral(" %1 ").arg(day) : QStringLiteral(" %1").arg(day);
}

int CalendarMonth::todayCell(const QDate &today) const
{
    if (today.year() != m_year || today.month() != m_month)
        return -1;
    // Inverse of dayInCell: with the 1st on a Wednesday (4), day 10 sits in cell 10 + 4 - 2 = 12,
    // which is row 1, column 5 when counted from 0.
    return today.day() + firstWeekday() - 2;
}

QString CalendarMonth::caption(const QLocale &locale) const
{
    // The year is zero-padded to four digits, so the caption always shows at least four year
    // digits.
    return locale.standaloneMonthName(m_month, QLocale::LongFormat) + QStringLiteral("  ")
        + QStringLiteral("%1").arg(m_year, 4, 10, QLatin1Char('0'));
}

std::vector<CalendarMonth::Selection> CalendarMonth::yearUp(int year, int)
{
    // yearUp and yearDown ignore the month. At kLastYear (2101) or kFirstYear (1899) they return
    // an empty list.
    if (year >= kLastYear)
        return {};
    return { { Selection::List::Year, year + 1 } };
}

std::vector<CalendarMonth::Selection> CalendarMonth::yearDown(int year, int)
{
    if (year <= kFirstYear)
        return {};
    return { { Selection::List::Year, year - 1 } };
}

std::vector<CalendarMonth::Selection> CalendarMonth::monthUp(int year, int month)
{
    if (month < 12)
        return { { Selection::List::Month, month + 1 } };
    // A wrap past kLastYear would leave the year range, so December 2101 yields no selection at
    // all, not even the month.
    if (year >= kLastYear)
        return {};
    return { { Selection::List::Month, 1 }, { Selection::List::Year, year + 1 } };
}

std::vector<CalendarMonth::Selection> CalendarMonth::monthDown(int year, int month)
{
    if (month > 1)
        return { { Selection::List::Month, month - 1 } };
    if (year <= kFirstYear)
        return {};
    return { { Selection::List::Month, 12 }, { Selection::List::Year, year - 1 } };
}

} // namespace quillane
