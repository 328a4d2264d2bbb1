/*
 * Drives the frmCalendar window through QtTest with today pinned to 14 March 2024, reading its
 * year and month lists, 42 day labels, caption and arrow buttons directly. init builds and shows a
 * fresh window for each test, and cleanup deletes it and fails the test if any message box
 * appeared. The helpers show, cellTexts and greenCells choose a month through the lists and
 * summarise the visible cells and the highlighted one, while a QSignalSpy on gridDrawn counts
 * redraws. The last test goes through DeskTools to check that closing discards the window.
 */
#include "common/Clock.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"
#include "tools/DeskTools.h"
#include "tools/frmCalendar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace quillane;

namespace {
// The background greenCells looks for; the tests expect it on today's cell only.
const QColor kGreen = QColor::fromRgb(0x80FF80);
}

class TestFrmCalendar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensAtTodaysMonth();
    void weekdaysUseWindowTextColour();
    void drawsChosenMonth_data();
    void drawsChosenMonth();
    void highlightsTodayOnlyInItsMonth();
    void showsAnyMonthOnTheLastDays_data();
    void showsAnyMonthOnTheLastDays();
    void arrowsStep_data();
    void arrowsStep();
    void monthArrowWrapDrawsBothMonths_data();
    void monthArrowWrapDrawsBothMonths();
    void keyboardSelectionRedraws();
    void clickingADayChangesNothing();
    void closingDiscardsAndReopensAtToday();

private:
    void show(int year, int month);
    QString cellTexts() const;
    QList<int> greenCells() const;

    // Answers any message box during a test; cleanup asserts that it saw none.
    std::unique_ptr<test::MessageBoxAnswerer> m_boxes;
    // Held in a QPointer, so cleanup's delete sees null rather than a dangling pointer if the
    // window was destroyed during the test.
    QPointer<frmCalendar> m_window;
};

void TestFrmCalendar::init()
{
    // The clock is pinned before the window is built, because the window opens at today's month.
    setTodayForTesting(QDate(2024, 3, 14));
    m_boxes = std::make_unique<test::MessageBoxAnswerer>();
    m_window = new frmCalendar;
    m_window->show();
    // Waits until the window is on screen so that visibility, focus and clicks behave as they
    // would for a user.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestFrmCalendar::cleanup()
{
    delete m_window;
    // Any message box seen during the test fails it; the answerer is dropped before the pinned
    // date is reset with a null QDate.
    QVERIFY(m_boxes->seen().isEmpty());
    m_boxes.reset();
    setTodayForTesting(QDate());
}

void TestFrmCalendar::show(int year, int month)
{
    // Items are found by their text; a year missing from the list gives index −1 and clears the
    // choice, which the comparisons below then report. The year is set before the month.
    m_window->YearList->setCurrentIndex(m_window->YearList->findText(QString::number(year)));
    m_window->MonthList->setCurrentIndex(m_window->MonthList->findText(QString::number(month)));
    QCOMPARE(m_window->shownYear(), year);
    QCOMPARE(m_window->shownMonth(), month);
}

// The visible cells as "index:text" pairs, e.g. "0: 1 |1: 2 |…".
QString TestFrmCalendar::cellTexts() const
{
    QStringList cells;
    // All 42 labels are walked, but hidden ones outside the month are left out, so the text
    // changes only when the drawn month does.
    for (int i = 0; i < 42; ++i) {
        if (m_window->dateLabel[i]->isVisible())
            cells << QStringLiteral("%1:%2").arg(i).arg(m_window->dateLabel[i]->text());
    }
    return cells.join(QLatin1Char('|'));
}

QList<int> TestFrmCalendar::greenCells() const
{
    QList<int> cells;
    for (int i = 0; i < 42; ++i) {
        // Only visible cells count, so a colour left on a hidden label does not appear as a
        // highlight.
        if (m_window->dateLabel[i]->isVisible()
            && m_window->dateLabel[i]->palette().color(QPalette::Window) == kGreen)
            cells << i;
    }
    return cells;
}

void TestFrmCalendar::opensAtTodaysMonth()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("frmCalendar"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Mini Calendar"));
    QVERIFY(m_window->isWindow());
    QCOMPARE(m_window->size(), QSize(215, 280)); // 3225 × 4200 twips
    QCOMPARE(m_window->MonthYearLabel->text(), QStringLiteral("March  2024"));

    QComboBox *years = m_window->YearList;
    // 203 years, 1899 through 2101 inclusive, each item carrying its year as data as well as text.
    QCOMPARE(years->count(), 203);
    QCOMPARE(years->itemText(0), QStringLiteral("1899"));
    QCOMPARE(years->itemData(0).toInt(), 1899);
    QCOMPARE(years->itemText(202), QStringLiteral("2101"));
    QCOMPARE(years->itemData(202).toInt(), 2101);
    QCOMPARE(years->currentText(), QStringLiteral("2024"));
    // Not editable, so a year can only be chosen from the list.
    QVERIFY(!years->isEditable());
    QComboBox *months = m_window->MonthList;
    QCOMPARE(months->count(), 12);
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(months->itemText(i), QString::number(i + 1));
        QCOMPARE(months->itemData(i).toInt(), i + 1);
    }
    QCOMPARE(months->currentText(), QStringLiteral("3"));

    // Headings are looked up by object name under Picture3, Label1 to Label7, and each text starts
    // with two spaces.
    const QStringList headings { "  Sun", "  Mon", "  Tue", "  Wed", "  Thu", "  Fri", "  Sat" };
    for (int i = 0; i < 7; ++i) {
        auto *heading = m_window->Picture3->findChild<QLabel *>(QStringLiteral("Label%1").arg(i + 1));
        QVERIFY(heading);
        QCOMPARE(heading->text(), headings[i]);
    }
    // Cell 21 is in column 0, the Sunday column, like heading Label[0]; both carry their own text
    // colour, which cell 22 in the Monday column must not share.
    QCOMPARE(m_window->Label[0]->palette().color(QPalette::WindowText), QColor::fromRgb(0xFF0000));
    QCOMPARE(m_window->dateLabel[21]->palette().color(QPalette::WindowText), QColor::fromRgb(0xC00000));
    QVERIFY(m_window->dateLabel[22]->palette().color(QPalette::WindowText) != QColor::fromRgb(0xC00000));
    // The day labels can be found by object name, with the index in parentheses.
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("dateLabel(18)")), m_window->dateLabel[18]);

    // March 2024 starts on a Friday; today, the 14th, is cell 18.
    QCOMPARE(m_window->dateLabel[5]->text(), QStringLiteral(" 1 "));
    // At start only today's cell is green.
    QCOMPARE(greenCells(), QList<int> { 18 });
}

void TestFrmCalendar::weekdaysUseWindowTextColour()
{
    // A palette whose window text differs from an input field's text.
    const QPalette original = QApplication::palette();
    // Window text and input text get different colours, so the check can tell which role the
    // labels take.
    QPalette palette = original;
    palette.setColor(QPalette::WindowText, QColor::fromRgb(0x102030));
    palette.setColor(QPalette::Text, QColor::fromRgb(0x405060));
    QApplication::setPalette(palette);
    frmCalendar window;
    // The original palette is restored right after construction, so the colour checked below must
    // be held by the labels themselves rather than taken from the application palette.
    QApplication::setPalette(original);

    // Column 0 is left out because the Sunday heading and cells use their own colour.
    for (int column = 1; column < 7; ++column) {
        QCOMPARE(window.Label[column]->palette().color(QPalette::WindowText), QColor::fromRgb(0x102030));
        QCOMPARE(
            window.dateLabel[7 + column]->palette().color(QPalette::WindowText), QColor::fromRgb(0x102030));
    }
}

// The same cells as the CalendarMonth layout rows, now checked on the drawn labels.
void TestFrmCalendar::drawsChosenMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("lastCell");
    QTest::newRow("starts on Sunday") << 2024 << 9 << 0 << 29;
    QTest::newRow("31 days from Saturday") << 2025 << 3 << 6 << 36;
    QTest::newRow("February 1900") << 1900 << 2 << 4 << 31;
    QTest::newRow("February 2000") << 2000 << 2 << 2 << 30;
    QTest::newRow("February 2100") << 2100 << 2 << 1 << 28;
}

void TestFrmCalendar::drawsChosenMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, firstCell);
    QFETCH(int, lastCell);
    show(year, month);
    // In-month cells take the window's Midlight colour as background; out-of-month cells must be
    // hidden.
    const QColor light = m_window->palette().color(QPalette::Midlight);
    for (int cell = 0; cell < 42; ++cell) {
        QLabel *label = m_window->dateLabel[cell];
        const bool inMonth = cell >= firstCell && cell <= lastCell;
        QCOMPARE(label->isVisible(), inMonth);
        if (inMonth) {
            const int day = cell - firstCell + 1;
            QCOMPARE(
                label->text(), day < 10 ? QStringLiteral(" %1 ").arg(day) : QStringLiteral(" %1").arg(day));
            QCOMPARE(label->palette().color(QPalette::Window), light);
        }
    }
    // Built with the default QLocale, so the check holds under any system language.
    QCOMPARE(m_window->MonthYearLabel->text(),
        QLocale().standaloneMonthName(month) + QStringLiteral("  ") + QString::number(year));
}

void TestFrmCalendar::highlightsTodayOnlyInItsMonth()
{
    // Today is green only in March 2024; April and March 2023 show none, and returning by the
    // lists or by the month arrows brings it back to cell 18.
    QCOMPARE(greenCells(), QList<int> { 18 });
    show(2024, 4);
    QVERIFY(greenCells().isEmpty());
    show(2023, 3); // same month of another year
    QVERIFY(greenCells().isEmpty());
    show(2024, 3);
    QCOMPARE(greenCells(), QList<int> { 18 });
    QTest::mouseClick(m_window->Monthup, Qt::LeftButton);
    QVERIFY(greenCells().isEmpty());
    QTest::mouseClick(m_window->MonthDn, Qt::LeftButton);
    QCOMPARE(greenCells(), QList<int> { 18 });
}

void TestFrmCalendar::showsAnyMonthOnTheLastDays_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("lastDay");
    QTest::newRow("30-day month on the 31st") << QDate(2024, 1, 31) << 4 << 30;
    QTest::newRow("February on the 31st") << QDate(2024, 1, 31) << 2 << 29;
    QTest::newRow("February on the 30th") << QDate(2023, 1, 30) << 2 << 28;
}

void TestFrmCalendar::showsAnyMonthOnTheLastDays()
{
    QFETCH(QDate, today);
    QFETCH(int, month);
    QFETCH(int, lastDay);
    // The window reads today when it is built, so it is recreated after the clock is pinned to the
    // 30th or 31st.
    setTodayForTesting(today);
    delete m_window;
    m_window = new frmCalendar;
    m_window->show();
    show(today.year(), month);
    // The last visible cell holds the month's last day and no cell holds the day after: February
    // 2024 stops at 29 and February 2023 at 28.
    QVERIFY(cellTexts().endsWith(QStringLiteral(" %1").arg(lastDay)));
    QVERIFY(!cellTexts().contains(QStringLiteral(" %1").arg(lastDay + 1)));
    // Today is in January, so the shown month has no green cell.
    QVERIFY(greenCells().isEmpty());
}

void TestFrmCalendar::arrowsStep_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("expectedYear");
    QTest::addColumn<int>("expectedMonth");
    QTest::addColumn<QString>("focusedList");
    // Arrows are found by object name; the last column names the list that must hold focus after
    // the click.
    QTest::newRow("month up") << "Monthup" << 2024 << 3 << 2024 << 4 << "MonthList";
    QTest::newRow("month down") << "MonthDn" << 2024 << 3 << 2024 << 2 << "MonthList";
    QTest::newRow("year up") << "YearUp" << 2024 << 3 << 2025 << 3 << "YearList";
    QTest::newRow("year down") << "YearDn" << 2024 << 3 << 2023 << 3 << "YearList";
    // At 1899 and 2101 the click changes nothing, yet focus still moves to the list.
    QTest::newRow("month down at January 1899") << "MonthDn" << 1899 << 1 << 1899 << 1 << "MonthList";
    QTest::newRow("year down at 1899") << "YearDn" << 1899 << 6 << 1899 << 6 << "YearList";
    QTest::newRow("month up at December 2101") << "Monthup" << 2101 << 12 << 2101 << 12 << "MonthList";
    QTest::newRow("year up at 2101") << "YearUp" << 2101 << 6 << 2101 << 6 << "YearList";
    // December 2100 steps to January 2101 because the target is still inside the range.
    QTest::newRow("month up in December 2100") << "Monthup" << 2100 << 12 << 2101 << 1 << "MonthList";
}

void TestFrmCalendar::arrowsStep()
{
    QFETCH(QString, arrow);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, expectedYear);
    QFETCH(int, expectedMonth);
    QFETCH(QString, focusedList);
    show(year, month);
    // Makes the window active so that QApplication::focusWidget reports focus inside it.
    QApplication::setActiveWindow(m_window);
    const QString before = cellTexts();
    // Created after show(), so only redraws caused by the click are counted.
    QSignalSpy drawn(m_window.data(), &frmCalendar::gridDrawn);
    QTest::mouseClick(m_window->findChild<QPushButton *>(arrow), Qt::LeftButton);
    QCOMPARE(m_window->shownYear(), expectedYear);
    QCOMPARE(m_window->shownMonth(), expectedMonth);
    QCOMPARE(m_window->YearList->currentText(), QString::number(expectedYear));
    QCOMPARE(m_window->MonthList->currentText(), QString::number(expectedMonth));
    // When nothing changes, gridDrawn is not emitted and the cells stay as they were.
    if (expectedYear == year && expectedMonth == month) {
        QCOMPARE(drawn.count(), 0);
        QCOMPARE(cellTexts(), before);
    }
    QCOMPARE(QApplication::focusWidget(), m_window->findChild<QWidget *>(focusedList));
}

void TestFrmCalendar::monthArrowWrapDrawsBothMonths_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<QList<int>>>("draws"); // {year, month} in order
    // A wrap draws twice, first the new month in the old year and then the new year, so December
    // 2023 passes through January 2023 before January 2024.
    QTest::newRow("December to January")
        << "Monthup" << 2023 << 12 << QList<QList<int>> { { 2023, 1 }, { 2024, 1 } };
    QTest::newRow("January to December")
        << "MonthDn" << 2024 << 1 << QList<QList<int>> { { 2024, 12 }, { 2023, 12 } };
}

void TestFrmCalendar::monthArrowWrapDrawsBothMonths()
{
    QFETCH(QString, arrow);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QList<QList<int>>, draws);
    show(year, month);
    QSignalSpy drawn(m_window.data(), &frmCalendar::gridDrawn);
    QTest::mouseClick(m_window->findChild<QPushButton *>(arrow), Qt::LeftButton);
    QList<QList<int>> actual;
    // Each gridDrawn carries the year as its first argument and the month as its second.
    for (const QList<QVariant> &d : drawn)
        actual.append({ d[0].toInt(), d[1].toInt() });
    QCOMPARE(actual, draws);
    // The caption shows the month drawn last.
    QCOMPARE(m_window->MonthYearLabel->text(),
        QLocale().standaloneMonthName(draws.last()[1]) + QStringLiteral("  ")
            + QString::number(draws.last()[0]));
}

void TestFrmCalendar::keyboardSelectionRedraws()
{
    // Key_Down on the focused year list moves to the next item, 2025, and redraws as an arrow
    // would.
    m_window->YearList->setFocus();
    QTest::keyClick(m_window->YearList, Qt::Key_Down);
    QCOMPARE(m_window->shownYear(), 2025);
    QCOMPARE(m_window->MonthYearLabel->text(), QStringLiteral("March  2025"));
    QVERIFY(greenCells().isEmpty());
}

// Single and double clicks on day cells must not redraw, move the highlight or change the month.
void TestFrmCalendar::clickingADayChangesNothing()
{
    const QString before = cellTexts();
    QSignalSpy drawn(m_window.data(), &frmCalendar::gridDrawn);
    QTest::mouseClick(m_window->dateLabel[10], Qt::LeftButton);
    QTest::mouseDClick(m_window->dateLabel[18], Qt::LeftButton);
    QCOMPARE(drawn.count(), 0);
    QCOMPARE(cellTexts(), before);
    QCOMPARE(greenCells(), QList<int> { 18 });
    QCOMPARE(m_window->shownMonth(), 3);
}

void TestFrmCalendar::closingDiscardsAndReopensAtToday()
{
    // A second showCalendar while the window is open returns that same window.
    DeskTools tools;
    QPointer<frmCalendar> first = tools.showCalendar();
    QCOMPARE(tools.showCalendar(), first.data()); // pressing again: the same window
    // The year is changed first, so the reopen check below shows that the old state was not kept.
    QTest::mouseClick(first->YearUp, Qt::LeftButton);
    QCOMPARE(first->shownYear(), 2025);
    QVERIFY(first->close());
    // Polls because the window is destroyed only after close returns; afterwards DeskTools must
    // hold no calendar.
    QTRY_VERIFY(first.isNull());
    QVERIFY(!tools.calendar());
    frmCalendar *second = tools.showCalendar();
    // The new window opens at the pinned today, March 2024, not at 2025.
    QCOMPARE(second->shownYear(), 2024);
    QCOMPARE(second->shownMonth(), 3);
}

QUILLANE_TEST_MAIN(TestFrmCalendar)
#include "tst_frmcalendar.moc"
