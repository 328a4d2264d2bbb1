#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <vector>

namespace quillane {

// One month as the mini calendar shows it: 42 cells in 6 rows of 7, Sunday
// first, day 1 in the column of its weekday.
class CalendarMonth {
public:
    static constexpr int kFirstYear = 1899;
    static constexpr int kLastYear = 2101;
    static constexpr int kCellCount = 42;
    static constexpr int kColumns = 7;

    CalendarMonth(int year, int month);

    int year() const { return m_year; }
    int month() const { return m_month; }

    // Gregorian: February has 29 days in years divisible by 4, except
    // centuries not divisible by 400.
    static int daysInMonth(int year, int month);
    int dayCount() const { return daysInMonth(m_year, m_month); }
    // The weekday of the 1st, 1 = Sunday … 7 = Saturday.
    int firstWeekday() const;
    // The day a cell shows, 0 for a hidden cell.
    int dayInCell(int cell) const;
    // " 1 " … " 9 ", then " 10" … " 31".
    static QString dayText(int day);
    // Today's cell, or -1 when today lies in another month.
    int todayCell(const QDate &today) const;
    // The month's full name, two blanks and the year: "March  2024".
    QString caption(const QLocale &locale = QLocale()) const;

    // What an arrow selects in the two lists, in order. At the ends of the
    // year range the list is empty; a month arrow that wraps selects the
    // month first and then the year.
    struct Selection {
        enum class List { Month, Year } list;
        int value;
    };
    static std::vector<Selection> yearUp(int year, int month);
    static std::vector<Selection> yearDown(int year, int month);
    static std::vector<Selection> monthUp(int year, int month);
    static std::vector<Selection> monthDown(int year, int month);

private:
    int m_year;
    int m_month;
};

} // namespace quillane
