// The balance chart drawn offscreen and read back pixel by pixel, and driven
// with the mouse and the keyboard.
#include "chart/BalanceChart.h"
#include "chart/ChartColours.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace quillane;
using namespace quillane::test;

namespace {

// Draws a BalanceChart offscreen with grab(), converts the shot to RGB32 and scans it for the
// exact chartcolour values to find the line, its jumps, page lines, break marks, bars and the
// highlight ring. Found pixels are compared, within two or three pixels, with positionOf, which
// maps a date and a balance to widget coordinates. Every test feeds the chart with setData, whose
// four parts are points, page start dates, break marks and months, then calls showChart before
// taking a shot or sending input. init gives each data row a fresh chart of kChartSize, and
// cleanup hides any tooltip before the chart is destroyed.
const QDate kStart(2024, 3, 1);
// init resizes every chart to this; the dashed page line must span more than half its height, over
// 150 pixels.
const QSize kChartSize(600, 300);

// day counts from kStart, so pointOn(10, 100) is 2024-03-11 at balance 100; entry is the number
// pointActivated reports for that point.
BalanceChartPoint pointOn(int day, double balance, int entry = -1)
{
    return { kStart.addDays(day), balance, entry };
}

// Converting gives one fixed pixel format whatever the grabbed pixmap used, so exact QRgb
// comparisons hold.
QImage shot(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Shots are RGB32, whose pixels are opaque like the chart's colours.
bool isColour(const QImage &image, int x, int y, QRgb colour)
{
    return image.pixel(x, y) == colour;
}

// Where one colour stands in one pixel column.
struct ColumnRun {
    // top and bottom stay -1 while count is 0, so middle() is only meaningful for a non-empty run.
    int top = -1;
    int bottom = -1;
    int count = 0;
    double middle() const { return (top + bottom) / 2.0; }
};

// Scans top to bottom: the first match sets top, each match moves bottom, so gaps are not seen; a
// dashed column has count below bottom - top + 1.
ColumnRun columnRun(const QImage &image, int x, QRgb colour)
{
    ColumnRun run;
    for (int y = 0; y < image.height(); ++y) {
        if (!isColour(image, x, y, colour))
            continue;
        if (run.count++ == 0)
            run.top = y;
        run.bottom = y;
    }
    return run;
}

// The columns holding the colour, left to right.
QVector<int> columnsWith(const QImage &image, QRgb colour)
{
    // Built with x rising, so constFirst() and constLast() are the leftmost and rightmost columns.
    QVector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (columnRun(image, x, colour).count > 0)
            columns.append(x);
    }
    return columns;
}

// Unites a 1x1 rect per matching pixel; with no match the result is an empty QRect and count is 0.
QRect boundsOf(const QImage &image, QRgb colour, int *count = nullptr)
{
    QRect bounds;
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isColour(image, x, y, colour)) {
                bounds |= QRect(x, y, 1, 1);
                ++found;
            }
        }
    }
    if (count)
        *count = found;
    return bounds;
}

// Columns where the line runs up or down by more than a few pixels: its jumps.
QVector<int> jumpColumns(const QImage &image)
{
    // A flat line two or three pixels thick never spans more than 6 rows; a column with top 100
    // and bottom 110 spans 10 and counts as a jump.
    QVector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        const ColumnRun run = columnRun(image, x, chartcolour::kLine);
        if (run.count > 0 && run.bottom - run.top > 6)
            columns.append(x);
    }
    return columns;
}

} // namespace

class TestBalanceChart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stepLineHoldsThenJumps_data();
    void stepLineHoldsThenJumps();
    void pageStartIsDashedLine_data();
    void pageStartIsDashedLine();
    void breakMarkStandsOnItsJumpOnly_data();
    void breakMarkStandsOnItsJumpOnly();
    void monthlyBarsFollowTheTotals_data();
    void monthlyBarsFollowTheTotals();
    void nothingToChartSaysSo_data();
    void nothingToChartSaysSo();
    void hoverShowsText_data();
    void hoverShowsText();
    void clickActivatesNearestPoint_data();
    void clickActivatesNearestPoint();
    void keyboardChoosesPoint_data();
    void keyboardChoosesPoint();
    void manyPointsKeepTheirExtremes();
    void lineFitsAnySize_data();
    void lineFitsAnySize();

private:
    void showChart();

    // Recreated by init before each data row and destroyed by cleanup after it.
    std::unique_ptr<BalanceChart> m_chart;
};

void TestBalanceChart::init()
{
    m_chart = std::make_unique<BalanceChart>();
    m_chart->resize(kChartSize);
}

void TestBalanceChart::cleanup()
{
    // A tooltip outliving its widget would point at freed memory.
    QToolTip::hideText();
    // Hiding may take effect later, so the wait is retried until the tooltip is gone.
    QTRY_VERIFY(!QToolTip::isVisible());
    m_chart.reset();
}

void TestBalanceChart::showChart()
{
    m_chart->show();
    // Waiting for exposure makes grab, mouse and key input act on a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(m_chart.get()));
    // Alone in its window the chart takes the focus, and its focus ring would
    // hide the line; the keyboard test gives the focus back.
    m_chart->clearFocus();
}

void TestBalanceChart::stepLineHoldsThenJumps_data()
{
    QTest::addColumn<QVector<BalanceChartPoint>>("points");
    QTest::addColumn<int>("jumpDay");
    QTest::addColumn<double>("jumpLow");
    QTest::addColumn<double>("jumpHigh");
    QTest::addColumn<double>("heldAfter");

    QTest::newRow("rising") << QVector<BalanceChartPoint> { pointOn(0, 0), pointOn(10, 100),
        pointOn(20, 100) } << 10
                            << 0.0 << 100.0 << 100.0;
    QTest::newRow("falling") << QVector<BalanceChartPoint> { pointOn(0, 100), pointOn(10, 0), pointOn(20, 0) }
                             << 10 << 0.0 << 100.0 << 0.0;
    QTest::newRow("through zero") << QVector<BalanceChartPoint> { pointOn(0, -50), pointOn(10, 30),
        pointOn(20, 30) } << 10 << -50.0
                                  << 30.0 << 30.0;
    // Several on one date: the run reaches the highest, the line holds at the last.
    QTest::newRow("three on one date") << QVector<BalanceChartPoint> { pointOn(0, 0), pointOn(10, 50),
        pointOn(10, 80), pointOn(10, 20), pointOn(20, 20) }
                                       << 10 << 0.0 << 80.0 << 20.0;
}

void TestBalanceChart::stepLineHoldsThenJumps()
{
    QFETCH(QVector<BalanceChartPoint>, points);
    QFETCH(int, jumpDay);
    QFETCH(double, jumpLow);
    QFETCH(double, jumpHigh);
    QFETCH(double, heldAfter);
    const double before = points.constFirst().balance;
    m_chart->setData({ points, {}, {}, {} });
    showChart();
    const QImage image = shot(*m_chart);

    const QVector<int> line = columnsWith(image, chartcolour::kLine);
    QVERIFY(!line.isEmpty());
    const int left = line.constFirst();
    const int right = line.constLast();
    const QVector<int> jumps = jumpColumns(image);
    // Jump columns within two of each other count as one thick vertical stroke; a sloped segment
    // would spread wider.
    QVERIFY2(
        !jumps.isEmpty() && jumps.constLast() - jumps.constFirst() <= 2, "one vertical jump, not a slope");
    const int jump = jumps.constFirst();
    // positionOf's x depends only on the date here, so a balance of 0 suffices.
    QVERIFY(std::abs(jump - m_chart->positionOf(kStart.addDays(jumpDay), 0).x()) <= 2);

    // Flat before and after the jump: every column a line two pixels thick at one height.
    const ColumnRun first = columnRun(image, left + 3, chartcolour::kLine);
    const ColumnRun last = columnRun(image, right - 2, chartcolour::kLine);
    for (int x = left + 3; x <= right - 2; ++x) {
        // Columns within two of the jump are skipped, where the corners thicken the stroke.
        if (x >= jumps.constFirst() - 2 && x <= jumps.constLast() + 2)
            continue;
        const ColumnRun run = columnRun(image, x, chartcolour::kLine);
        const ColumnRun &expected = x < jump ? first : last;
        QVERIFY2(run.top == expected.top && run.bottom == expected.bottom && run.bottom - run.top <= 2,
            qPrintable(QStringLiteral("column %1 is not on the held level").arg(x)));
    }
    // Higher balances stand higher on screen.
    QCOMPARE(first.middle() > last.middle(), heldAfter > before);
    QVERIFY(std::abs(first.middle() - m_chart->positionOf(kStart, before).y()) <= 2);
    QVERIFY(std::abs(last.middle() - m_chart->positionOf(kStart, heldAfter).y()) <= 2);

    // The jump's extent is merged over all jump columns, since the stroke may cover two or three
    // of them.
    ColumnRun jumpRun = columnRun(image, jump, chartcolour::kLine);
    for (int x : jumps) {
        const ColumnRun run = columnRun(image, x, chartcolour::kLine);
        jumpRun.top = std::min(jumpRun.top, run.top);
        jumpRun.bottom = std::max(jumpRun.bottom, run.bottom);
    }
    QVERIFY(std::abs(jumpRun.top - m_chart->positionOf(kStart, jumpHigh).y()) <= 2);
    QVERIFY(std::abs(jumpRun.bottom - m_chart->positionOf(kStart, jumpLow).y()) <= 2);
    // Away from the line the plot keeps its background (or a grid line).
    const int x = (left + jump) / 2;
    for (int y : { first.top - 10, first.bottom + 10 }) {
        QVERIFY(isColour(image, x, y, chartcolour::kBackground) || isColour(image, x, y, chartcolour::kGrid));
    }
}

void TestBalanceChart::pageStartIsDashedLine_data()
{
    QTest::addColumn<int>("day");

    QTest::newRow("a quarter in") << 25;
    QTest::newRow("half way") << 50;
    QTest::newRow("three quarters in") << 75;
}

void TestBalanceChart::pageStartIsDashedLine()
{
    QFETCH(int, day);
    m_chart->setData({ { pointOn(0, 0), pointOn(100, 100) }, { kStart.addDays(day) }, {}, {} });
    showChart();
    const QImage image = shot(*m_chart);

    // The line starts on day 0 and jumps on day 100: the page line stands between, in proportion.
    const QVector<int> line = columnsWith(image, chartcolour::kLine);
    const QVector<int> jumps = jumpColumns(image);
    QVERIFY(!line.isEmpty() && !jumps.isEmpty());
    // Interpolates between the line's start and its jump: with the line starting at 60 and jumping
    // at 540, day 50 expects 60 + 1 + 479 * 0.5 = 300.5.
    const double expected
        = line.constFirst() + 1 + (jumps.constFirst() - line.constFirst() - 1) * day / 100.0;
    const QVector<int> page = columnsWith(image, chartcolour::kPageStart);
    // Exactly one pixel column of the page colour: a vertical line one pixel wide.
    QCOMPARE(page.size(), 1);
    QVERIFY2(std::abs(page.constFirst() - expected) <= 2,
        qPrintable(QStringLiteral("page line at %1, expected near %2").arg(page.constFirst()).arg(expected)));
    QVERIFY(std::abs(page.constFirst() - m_chart->positionOf(kStart.addDays(day), 0).x()) <= 1);

    // Dashed: along its height it keeps breaking off, and it spans most of the chart.
    const ColumnRun run = columnRun(image, page.constFirst(), chartcolour::kPageStart);
    // Counts changes between page colour and anything else down the column; 10 or more means about
    // five dashes.
    int changes = 0;
    for (int y = run.top; y < run.bottom; ++y) {
        if (isColour(image, page.constFirst(), y, chartcolour::kPageStart)
            != isColour(image, page.constFirst(), y + 1, chartcolour::kPageStart))
            ++changes;
    }
    QVERIFY2(changes >= 10, qPrintable(QString::number(changes)));
    QVERIFY(run.bottom - run.top > kChartSize.height() / 2);
}

void TestBalanceChart::breakMarkStandsOnItsJumpOnly_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("startingBalance");

    QTest::newRow("second page") << 50 << 70.0;
    QTest::newRow("last page") << 100 << 90.0;
}

void TestBalanceChart::breakMarkStandsOnItsJumpOnly()
{
    QFETCH(int, day);
    QFETCH(double, startingBalance);
    // Two page starts, days 50 and 100; the one break mark sits on the row's day at its starting
    // balance.
    m_chart->setData(
        { { pointOn(0, 0), pointOn(50, 80), pointOn(100, 100) }, { kStart.addDays(50), kStart.addDays(100) },
            { { kStart.addDays(day), 0, startingBalance, QStringLiteral("Starts elsewhere") } }, {} });
    showChart();
    const QImage image = shot(*m_chart);

    int count = 0;
    const QRect mark = boundsOf(image, chartcolour::kBreak, &count);
    // At least 30 pixels in a box no larger than 12x12: any red pixel elsewhere would widen the
    // box and fail.
    QVERIFY2(count >= 30, "a mark big enough to see");
    QVERIFY2(mark.width() <= 12 && mark.height() <= 12, "and red nowhere else");
    const QPointF centre = QRectF(mark).center();
    QVERIFY((centre - m_chart->positionOf(kStart.addDays(day), startingBalance)).manhattanLength() <= 3);

    // It sits on the line's jump of that date, between where the jump starts and ends.
    const QVector<int> jumps = jumpColumns(image);
    QVERIFY(!jumps.isEmpty());
    // The jump column nearest the mark's centre, which must be within three pixels.
    const int jump = *std::min_element(jumps.cbegin(), jumps.cend(),
        [&](int a, int b) { return std::abs(a - centre.x()) < std::abs(b - centre.x()); });
    QVERIFY(std::abs(jump - centre.x()) <= 3);
    const ColumnRun run = columnRun(image, jump, chartcolour::kLine);
    // Strictly inside the jump's vertical run, not on the held level above or below it.
    QVERIFY(centre.y() > run.top && centre.y() < run.bottom);
}

void TestBalanceChart::monthlyBarsFollowTheTotals_data()
{
    QTest::addColumn<QVector<BalanceChartMonth>>("months");

    QTest::newRow("one month") << QVector<BalanceChartMonth> { { QDate(2024, 1, 1), 120, 80 } };
    QTest::newRow("three months") << QVector<BalanceChartMonth> { { QDate(2024, 1, 1), 300, 100 },
        { QDate(2024, 2, 1), 100, 250 }, { QDate(2024, 3, 1), 200, 50 } };
    QVector<BalanceChartMonth> year;
    for (int month = 1; month <= 12; ++month)
        year.append({ QDate(2023, month, 1), 50.0 * month, 700 - 40.0 * month });
    QTest::newRow("a year") << year;
    // Ten years: bars a pixel or two wide, still one pair a month.
    QVector<BalanceChartMonth> decade;
    // 120 months give 240 bars in 600 pixels, so each bar is only a pixel or two wide.
    for (int month = 0; month < 120; ++month)
        decade.append(
            { QDate(2014, 1, 1).addMonths(month), 100.0 + (month * 37) % 500, 100.0 + (month * 53) % 450 });
    QTest::newRow("ten years") << decade;
}

void TestBalanceChart::monthlyBarsFollowTheTotals()
{
    QFETCH(QVector<BalanceChartMonth>, months);
    m_chart->setData({ { pointOn(0, 0), pointOn(10, 50) }, {}, {}, months });
    m_chart->setView(BalanceChart::View::MonthlyBars);
    showChart();
    const QImage image = shot(*m_chart);
    // The bars view must draw no line pixel at all, so its bounds are empty.
    QCOMPARE(boundsOf(image, chartcolour::kLine), QRect());

    struct Bar {
        int left;
        int top;
        int bottom;
    };
    // Bars stand on one common base: the lowest row of their colour. Walking
    // up from it leaves out the legend's box, which stands apart above.
    auto barsOf = [&](QRgb colour) {
        const int base = boundsOf(image, colour).bottom();
        QVector<Bar> bars;
        for (int x = 0; x < image.width(); ++x) {
            if (!isColour(image, x, base, colour) || (x > 0 && isColour(image, x - 1, base, colour)))
                continue;
            int top = base;
            while (top > 0 && isColour(image, x, top - 1, colour))
                --top;
            bars.append({ x, top, base });
        }
        return bars;
    };
    const QVector<Bar> paidOut = barsOf(chartcolour::kPaidOut);
    const QVector<Bar> paidIn = barsOf(chartcolour::kPaidIn);
    // One paid out bar and one paid in bar for each month.
    QCOMPARE(paidOut.size(), months.size());
    QCOMPARE(paidIn.size(), months.size());

    double largest = 0;
    int tallest = 0;
    for (qsizetype i = 0; i < months.size(); ++i) {
        // For one month of 120 out and 80 in, largest is 120 and the paid in bar should be two
        // thirds of the tallest.
        largest = std::max({ largest, months[i].paidOut, months[i].paidIn });
        tallest = std::max({ tallest, paidOut[i].bottom - paidOut[i].top, paidIn[i].bottom - paidIn[i].top });
        QVERIFY2(paidOut[i].left < paidIn[i].left, "paid out first in each month");
        QVERIFY2(i == 0 || paidIn[i - 1].left < paidOut[i].left, "months in order");
    }
    // Heights in proportion to the totals, so a bigger total is a taller bar.
    for (qsizetype i = 0; i < months.size(); ++i) {
        // Heights are bottom - top, one less than the rows filled; the two pixel tolerance also
        // absorbs rounding.
        QVERIFY(std::abs(paidOut[i].bottom - paidOut[i].top - tallest * months[i].paidOut / largest) <= 2);
        QVERIFY(std::abs(paidIn[i].bottom - paidIn[i].top - tallest * months[i].paidIn / largest) <= 2);
    }
}

void TestBalanceChart::nothingToChartSaysSo_data()
{
    QTest::addColumn<bool>("giveData");
    QTest::addColumn<BalanceChart::View>("view");

    QTest::newRow("never given data") << false << BalanceChart::View::Balance;
    QTest::newRow("months but no transactions") << true << BalanceChart::View::Balance;
    QTest::newRow("no months") << false << BalanceChart::View::MonthlyBars;
}

void TestBalanceChart::nothingToChartSaysSo()
{
    QFETCH(bool, giveData);
    QFETCH(BalanceChart::View, view);
    // Months with no points still count as nothing to chart in the balance view.
    if (giveData)
        m_chart->setData({ {}, {}, {}, { { QDate(2024, 1, 1), 10, 20 } } });
    m_chart->setView(view);
    showChart();
    const QImage image = shot(*m_chart);

    // One line of dark text, centred, as wide as the message.
    QRect text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Gray below 128 is taken as text; the light background and grid stay above it.
            if (qGray(image.pixel(x, y)) < 128)
                text |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!text.isEmpty());
    QVERIFY(std::abs(text.center().x() - image.width() / 2) <= 3);
    // Vertically the text may sit up to half a line height off the centre.
    QVERIFY(std::abs(text.center().y() - image.height() / 2) <= m_chart->fontMetrics().height() / 2);
    const int width = m_chart->fontMetrics().horizontalAdvance(QStringLiteral("No transactions to chart"));
    QVERIFY2(std::abs(text.width() - width) <= 4,
        qPrintable(QStringLiteral("%1 against %2").arg(text.width()).arg(width)));
    QVERIFY(text.height() <= m_chart->fontMetrics().height());
}

namespace {

// Three transactions, the last two on one date, and the second page starting
// below where the first ended.
BalanceChartData hoverData()
{
    // Entries 10 to 13; 12 and 13 share day 20, and the break mark stands at day 10, balance 40.
    return { { pointOn(0, 0, 10), pointOn(10, 50, 11), pointOn(20, 30, 12), pointOn(20, 90, 13) },
        { kStart.addDays(10) },
        { { kStart.addDays(10), 0, 40, QStringLiteral("Page 2 starts at 40.00; page 1 ended at 0.00") } },
        {} };
}

QString entryText(int entry)
{
    return QStringLiteral("Entry %1").arg(entry);
}

} // namespace

void TestBalanceChart::hoverShowsText_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("text");

    QTest::newRow("on the first") << 0 << 0.0 << entryText(10);
    // At balance 0, day 7 is three days from entry 11 and seven from entry 10.
    QTest::newRow("nearer the second by date") << 7 << 0.0 << entryText(11);
    QTest::newRow("shared date, lower") << 20 << 35.0 << entryText(12);
    QTest::newRow("shared date, higher") << 20 << 85.0 << entryText(13);
    // Pointing at the break mark shows its own text instead of a point's.
    QTest::newRow("the page's mark") << 10 << 40.0
                                     << QStringLiteral("Page 2 starts at 40.00; page 1 ended at 0.00");
}

void TestBalanceChart::hoverShowsText()
{
    QFETCH(int, day);
    QFETCH(double, balance);
    QFETCH(QString, text);
    m_chart->setData(hoverData());
    m_chart->setPointText(entryText);
    showChart();

    // toPoint() rounds the floating position to the nearest pixel.
    QTest::mouseMove(m_chart.get(), m_chart->positionOf(kStart.addDays(day), balance).toPoint());
    // The tooltip appears after a delay, so both checks are retried.
    QTRY_VERIFY(QToolTip::isVisible());
    QTRY_COMPARE(QToolTip::text(), text);
}

void TestBalanceChart::clickActivatesNearestPoint_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("balance");
    QTest::addColumn<int>("entry");

    QTest::newRow("first") << 0 << 0.0 << 10;
    QTest::newRow("second, clicked a little early") << 9 << 50.0 << 11;
    QTest::newRow("shared date, lower") << 20 << 30.0 << 12;
    QTest::newRow("shared date, higher") << 20 << 90.0 << 13;
}

void TestBalanceChart::clickActivatesNearestPoint()
{
    QFETCH(int, day);
    QFETCH(double, balance);
    QFETCH(int, entry);
    m_chart->setData(hoverData());
    showChart();
    QSignalSpy activated(m_chart.get(), &BalanceChart::pointActivated);

    QTest::mouseClick(
        m_chart.get(), Qt::LeftButton, {}, m_chart->positionOf(kStart.addDays(day), balance).toPoint());
    // One click emits exactly one activation, whose first argument is the entry number.
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.constFirst().constFirst().toInt(), entry);
}

void TestBalanceChart::keyboardChoosesPoint_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("entry");

    // With no arrow key pressed, Return activates the first point.
    QTest::newRow("focus alone chooses the first") << QList<int> { Qt::Key_Return } << 10;
    QTest::newRow("right twice") << QList<int> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Return } << 12;
    QTest::newRow("end") << QList<int> { Qt::Key_End, Qt::Key_Enter } << 13;
    // Right past the last point keeps the last; the row below does the same at the first with
    // Home.
    QTest::newRow("past the end stays at the last")
        << QList<int> { Qt::Key_End, Qt::Key_Right, Qt::Key_Return } << 13;
    QTest::newRow("end then left") << QList<int> { Qt::Key_End, Qt::Key_Left, Qt::Key_Return } << 12;
    QTest::newRow("home after end") << QList<int> { Qt::Key_End, Qt::Key_Home, Qt::Key_Return } << 10;
    QTest::newRow("left of the first stays") << QList<int> { Qt::Key_Left, Qt::Key_Return } << 10;
}

void TestBalanceChart::keyboardChoosesPoint()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, entry);
    const BalanceChartData data = hoverData();
    m_chart->setData(data);
    m_chart->setPointText(entryText);
    showChart();
    // showChart cleared the focus, so the window is activated and the focus given back before any
    // key is sent.
    m_chart->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_chart.get()));
    m_chart->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(m_chart->hasFocus());
    QSignalSpy activated(m_chart.get(), &BalanceChart::pointActivated);

    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.constFirst().constFirst().toInt(), entry);

    // The chosen point is ringed, and nothing else is.
    const auto chosen = std::find_if(data.points.cbegin(), data.points.cend(),
        [entry](const BalanceChartPoint &point) { return point.entry == entry; });
    const QPointF at = m_chart->positionOf(chosen->date, chosen->balance);
    int count = 0;
    // A fresh shot after the keys shows the ring; 12 pixels in at most 14x14 means one small ring,
    // centred on the chosen point.
    const QRect ring = boundsOf(shot(*m_chart), chartcolour::kHighlight, &count);
    QVERIFY(count >= 12);
    QVERIFY(ring.width() <= 14 && ring.height() <= 14);
    QVERIFY((QRectF(ring).center() - at).manhattanLength() <= 2);
}

void TestBalanceChart::manyPointsKeepTheirExtremes()
{
    // 31,000 transactions over 28 years, wandering between 900 and 1,100, with
    // one spike up and one down that last a single transaction each.
    constexpr int kCount = 31000;
    // Indices of the single high and low transactions; i / 3 puts three on each day, about 10,333
    // days in all.
    constexpr int kHigh = 12345;
    constexpr int kLow = 23456;
    QVector<BalanceChartPoint> points;
    points.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        // The sine keeps the usual balance between 900 and 1,100, far from 5000 and -3000.
        const double balance = i == kHigh ? 5000 : i == kLow ? -3000 : 1000 + 100 * std::sin(i * 0.01);
        points.append(pointOn(i / 3, balance, i));
    }
    m_chart->setData({ points, {}, {}, {} });
    showChart();
    const QImage image = shot(*m_chart);

    const QRect line = boundsOf(image, chartcolour::kLine);
    const QPointF high = m_chart->positionOf(points[kHigh].date, 5000);
    const QPointF low = m_chart->positionOf(points[kLow].date, -3000);
    QVERIFY2(std::abs(line.top() - high.y()) <= 2,
        qPrintable(QStringLiteral("line's top %1, highest balance at %2").arg(line.top()).arg(high.y())));
    QVERIFY2(std::abs(line.bottom() - low.y()) <= 2,
        qPrintable(QStringLiteral("line's bottom %1, lowest balance at %2").arg(line.bottom()).arg(low.y())));

    // Each spike is one narrow needle far beyond where the line usually runs.
    QVector<int> tops;
    QVector<int> bottoms;
    for (int x = line.left(); x <= line.right(); ++x) {
        const ColumnRun run = columnRun(image, x, chartcolour::kLine);
        if (run.count == 0)
            continue;
        tops.append(run.top);
        bottoms.append(run.bottom);
    }
    std::sort(tops.begin(), tops.end());
    std::sort(bottoms.begin(), bottoms.end());
    // Medians of the column tops and bottoms give where the line usually runs.
    const int usualTop = tops[tops.size() / 2];
    const int usualBottom = bottoms[bottoms.size() / 2];
    // Both spikes must survive however many points share a pixel column: the line's extremes stand
    // well beyond the usual run.
    QVERIFY(usualTop - line.top() > line.height() / 3);
    QVERIFY(line.bottom() - usualBottom > line.height() / 4);
    // Sorted ascending, the fifth highest top is still more than 20 pixels below the line's top,
    // so at most four columns reach the spike.
    QVERIFY2(tops[4] > line.top() + 20, "the upward spike is at most a few columns wide");
    QVERIFY2(bottoms[bottoms.size() - 5] < line.bottom() - 20, "and so is the downward one");
}

void TestBalanceChart::lineFitsAnySize_data()
{
    QTest::addColumn<QSize>("size");

    // Hints are taken from separate, freshly built charts, not from m_chart.
    QTest::newRow("smallest offered") << BalanceChart().minimumSizeHint();
    QTest::newRow("usual") << BalanceChart().sizeHint();
    QTest::newRow("full screen") << QSize(1900, 1150);
}

void TestBalanceChart::lineFitsAnySize()
{
    QFETCH(QSize, size);
    m_chart->resize(size);
    // A range of more than a million with fractional extremes tests the vertical scale and the
    // width of the amount labels.
    m_chart->setData({ { pointOn(0, -2500.5), pointOn(40, 1234567.89), pointOn(41, 0) }, {}, {}, {} });
    showChart();
    const QImage image = shot(*m_chart);
    QCOMPARE(image.size(), size);

    // Lowest and highest balance both drawn, inside the widget and clear of its edges.
    const QRect line = boundsOf(image, chartcolour::kLine);
    // The line stays inside the widget inset by two pixels on each side.
    QVERIFY(QRect(QPoint(2, 2), size - QSize(4, 4)).contains(line));
    QVERIFY(std::abs(line.top() - m_chart->positionOf(kStart.addDays(40), 1234567.89).y()) <= 2);
    QVERIFY(std::abs(line.bottom() - m_chart->positionOf(kStart, -2500.5).y()) <= 2);
    // The amounts' labels stand left of the line, none cut off at the widget's left edge.
    for (int y = 0; y < size.height(); ++y)
        QVERIFY(qGray(image.pixel(0, y)) > 200);
    bool labelled = false;
    // Some dark pixel left of the line shows the amount labels were drawn there.
    for (int x = 0; x < line.left() && !labelled; ++x) {
        for (int y = 0; y < size.height() && !labelled; ++y)
            labelled = qGray(image.pixel(x, y)) < 128;
    }
    QVERIFY(labelled);
}

QUILLANE_TEST_MAIN(TestBalanceChart)
#include "tst_balancechart.moc"
