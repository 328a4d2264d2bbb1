/*
 * Checks CalendarMonth, which places a month's days into numbered grid cells, with data-driven
 * QtTest slots. Each _data slot fills a table, and its partner fetches one row per run and
 * compares the model's answer. Rows cover day layout across leap and non-leap Februaries, padded
 * day texts, the cell that holds a given today, the caption in a locale's language, and the
 * list-and-value steps each arrow asks for. At the ends of the 1899 to 2101 range, an arrow
 * returns no step.
 */
#include "support/TestEnvironment.h"
#include "tools/CalendarMonth.h"

#include <QApplication>
#include <QtTest>

using namespace quillane;

using Selections = QList<QPair<char, int>>; // 'M' or 'Y', value
// Registers the pair list with Qt's meta-type system so that QTest::addColumn<Selections> can hold
// the expected steps as a data column.
Q_DECLARE_METATYPE(Selections)

class TestCalendarMonth : public QObject {
    Q_OBJECT
private slots:
    void laysOutDays_data();
    void laysOutDays();
    void writesDayTexts_data();
    void writesDayTexts();
    void findsTodaysCell_data();
    void findsTodaysCell();
    void captionsInTheLocalesLanguage_data();
    void captionsInTheLocalesLanguage();
    void arrowsSelect_data();
    void arrowsSelect();
};

// Cells count from 0 in the Sunday column, so firstCell is also the weekday of day 1. For example,
// March 2025 has day 1 in cell 6 and day 31 in cell 36.
void TestCalendarMonth::laysOutDays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("firstCell"); // the cell of day 1
    QTest::addColumn<int>("lastCell"); // the cell of the last day
    QTest::newRow("starts on Sunday: September 2024") << 2024 << 9 << 0 << 29;
    QTest::newRow("31 days from Saturday: March 2025") << 2025 << 3 << 6 << 36;
    // The century years differ: 1900 and 2100 span 28 cells (4 to 31, 1 to 28) because they are
    // not leap years, while 2000, divisible by 400, spans 29 (2 to 30).
    QTest::newRow("February 1900") << 1900 << 2 << 4 << 31;
    QTest::newRow("February 2000") << 2000 << 2 << 2 << 30;
    QTest::newRow("February 2100") << 2100 << 2 << 1 << 28;
    QTest::newRow("February 2024") << 2024 << 2 << 4 << 32;
    QTest::newRow("February 2023") << 2023 << 2 << 3 << 30;
    QTest::newRow("April") << 2024 << 4 << 1 << 30;
    QTest::newRow("first month: January 1899") << 1899 << 1 << 0 << 30;
    QTest::newRow("last month: December 2101") << 2101 << 12 << 4 << 34;
    QTest::newRow("28 days from Sunday: February 2015") << 2015 << 2 << 0 << 27;
}

void TestCalendarMonth::laysOutDays()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, firstCell);
    QFETCH(int, lastCell);
    const CalendarMonth m(year, month);
    // firstWeekday is 1-based while cells are 0-based, and dayCount is the span from first to last
    // cell. For September 2024, cell 0 gives weekday 1 and cells 0 to 29 give 30 days.
    QCOMPARE(m.firstWeekday(), firstCell + 1);
    QCOMPARE(m.dayCount(), lastCell - firstCell + 1);
    // Cells before day 1 and after the last day must read 0, the value for a cell with no day; the
    // last loop runs to kCellCount so every cell of the grid is checked.
    for (int cell = 0; cell < firstCell; ++cell)
        QCOMPARE(m.dayInCell(cell), 0);
    for (int cell = firstCell; cell <= lastCell; ++cell)
        QCOMPARE(m.dayInCell(cell), cell - firstCell + 1);
    for (int cell = lastCell + 1; cell < CalendarMonth::kCellCount; ++cell)
        QCOMPARE(m.dayInCell(cell), 0);
}

void TestCalendarMonth::writesDayTexts_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("text");
    // Every text is three characters: one digit gets a space on each side, two digits only a
    // leading space, so single and double digits line up.
    QTest::newRow("1") << 1 << " 1 ";
    QTest::newRow("9") << 9 << " 9 ";
    QTest::newRow("10") << 10 << " 10";
    QTest::newRow("31") << 31 << " 31";
}

void TestCalendarMonth::writesDayTexts()
{
    QFETCH(int, day);
    QFETCH(QString, text);
    QCOMPARE(CalendarMonth::dayText(day), text);
}

void TestCalendarMonth::findsTodaysCell_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("cell");
    // 1 March 2024 is a Friday, cell 5, so the 14th lands in cell 5 + 14 − 1 = 18.
    QTest::newRow("14 March 2024") << QDate(2024, 3, 14) << 2024 << 3 << 18;
    QTest::newRow("1st on a Sunday") << QDate(2024, 9, 1) << 2024 << 9 << 0;
    QTest::newRow("31st on the last row") << QDate(2025, 3, 31) << 2025 << 3 << 36;
    // -1 means today is not in the shown month; both month and year must match, as the next row
    // shows with March of another year.
    QTest::newRow("other month") << QDate(2024, 3, 14) << 2024 << 4 << -1;
    QTest::newRow("same month, other year") << QDate(2024, 3, 14) << 2023 << 3 << -1;
}

void TestCalendarMonth::findsTodaysCell()
{
    QFETCH(QDate, today);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, cell);
    QCOMPARE(CalendarMonth(year, month).todayCell(today), cell);
}

void TestCalendarMonth::captionsInTheLocalesLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("caption");
    // The caption is the month name in the locale's language, two spaces, then the year; the
    // French row keeps the lower-case name that locale gives.
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << 2024 << 3
                             << "March  2024";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << 1899 << 12 << "Dezember  1899";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << 2101 << 2 << "février  2101";
}

void TestCalendarMonth::captionsInTheLocalesLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, caption);
    QCOMPARE(CalendarMonth(year, month).caption(locale), caption);
}

void TestCalendarMonth::arrowsSelect_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<Selections>("expected");
    QTest::newRow("month up") << "monthUp" << 2024 << 3 << Selections { { 'M', 4 } };
    // A wrap returns two steps in order, the month list first and the year list second, so
    // December 2023 becomes month 1 and then year 2024.
    QTest::newRow("month up wraps") << "monthUp" << 2023 << 12 << Selections { { 'M', 1 }, { 'Y', 2024 } };
    // At the range ends no step is returned at all, while November 2101 still steps to December.
    QTest::newRow("month up at December 2101") << "monthUp" << 2101 << 12 << Selections {};
    QTest::newRow("month up in 2101") << "monthUp" << 2101 << 11 << Selections { { 'M', 12 } };
    QTest::newRow("month down") << "monthDown" << 2024 << 3 << Selections { { 'M', 2 } };
    QTest::newRow("month down wraps")
        << "monthDown" << 2024 << 1 << Selections { { 'M', 12 }, { 'Y', 2023 } };
    QTest::newRow("month down at January 1899") << "monthDown" << 1899 << 1 << Selections {};
    QTest::newRow("year up") << "yearUp" << 2024 << 3 << Selections { { 'Y', 2025 } };
    QTest::newRow("year up at 2101") << "yearUp" << 2101 << 3 << Selections {};
    QTest::newRow("year down") << "yearDown" << 2024 << 3 << Selections { { 'Y', 2023 } };
    QTest::newRow("year down at 1899") << "yearDown" << 1899 << 7 << Selections {};
}

void TestCalendarMonth::arrowsSelect()
{
    QFETCH(QString, arrow);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(Selections, expected);
    std::vector<CalendarMonth::Selection> steps;
    // Any arrow name other than the first three falls through to yearDown.
    if (arrow == QLatin1String("monthUp"))
        steps = CalendarMonth::monthUp(year, month);
    else if (arrow == QLatin1String("monthDown"))
        steps = CalendarMonth::monthDown(year, month);
    else if (arrow == QLatin1String("yearUp"))
        steps = CalendarMonth::yearUp(year, month);
    else
        steps = CalendarMonth::yearDown(year, month);
    Selections actual;
    // Each step becomes 'M' for the month list and 'Y' for anything else, so the comparison checks
    // both the order and the values.
    for (const CalendarMonth::Selection &s : steps)
        actual.append({ s.list == CalendarMonth::Selection::List::Month ? 'M' : 'Y', s.value });
    QCOMPARE(actual, expected);
}

QUILLANE_TEST_MAIN(TestCalendarMonth)
#include "tst_calendarmonth.moc"
