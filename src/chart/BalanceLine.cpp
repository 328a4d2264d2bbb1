/*
 * Turns time-ordered balance points into a pixel step line and finds the point nearest a chart
 * position. buildBalanceLine groups points that fall in one pixel column into a few vertices, and
 * nearestPoint's binary search relies on date order.
 */
#include "chart/BalanceLine.h"

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

double dayOf(const BalanceChartPoint &point)
{
    return double(point.date.toJulianDay());
}

void appendVertex(QVector<QPoint> &line, QPoint vertex)
{
    // A repeat of the previous vertex would only add an empty segment.
    if (line.isEmpty() || line.constLast() != vertex)
        line.append(vertex);
}

} // namespace

void buildBalanceLine(const QVector<BalanceChartPoint> &points, const ChartScale &x, const ChartScale &y,
    int rightEdge, QVector<QPoint> &line)
{
    line.clear();
    if (points.isEmpty())
        return;
    // Starting at the first balance means the first column opens without a vertical jump.
    double level = points.constFirst().balance;
    for (qsizetype i = 0; i < points.size();) {
        const int column = int(std::floor(x.map(dayOf(points[i]))));
        double lowest = level;
        double highest = level;
        qsizetype next = i;
        // Consecutive points flooring to one column form a group whose lowest and highest
        // balances, with the incoming level, set that column's vertical span.
        for (; next < points.size() && int(std::floor(x.map(dayOf(points[next])))) == column; ++next) {
            lowest = std::min(lowest, points[next].balance);
            highest = std::max(highest, points[next].balance);
        }
        const double last = points[next - 1].balance;
        const auto row = [&y](double balance) { return int(std::lround(y.map(balance))); };
        // The incoming level is visited first, making the level stretch from the previous column;
        // then lowest, highest and last, which becomes the next level.
        appendVertex(line, { column, row(level) });
        appendVertex(line, { column, row(lowest) });
        appendVertex(line, { column, row(highest) });
        appendVertex(line, { column, row(last) });
        level = last;
        i = next;
    }
    // max keeps the final stretch from stepping back left when the last column lies past
    // rightEdge.
    appendVertex(line, { std::max(rightEdge, line.constLast().x()), line.constLast().y() });
}

int nearestPoint(const QVector<BalanceChartPoint> &points, double julianDay, double balance)
{
    if (points.isEmpty())
        return -1;
    const auto after = std::lower_bound(points.cbegin(), points.cend(), julianDay,
        [](const BalanceChartPoint &point, double day) { return dayOf(point) < day; });
    qsizetype index = after - points.cbegin();
    // Takes the nearer neighbouring date, the later on a tie: with days 100 and 104 and 101.5
    // asked, 1.5 beats 2.5, so day 100.
    if (index == points.size()
        || (index > 0 && julianDay - dayOf(points[index - 1]) < dayOf(points[index]) - julianDay))
        --index;
    // The points sharing that date stand in one vertical run; pick by height.
    const QDate date = points[index].date;
    qsizetype first = index;
    while (first > 0 && points[first - 1].date == date)
        --first;
    int best = int(first);
    // Among that date's points the nearest balance wins; ties keep the earliest.
    for (qsizetype i = first; i < points.size() && points[i].date == date; ++i) {
        if (std::abs(points[i].balance - balance) < std::abs(points[best].balance - balance))
            best = int(i);
    }
    return best;
}

} // namespace quillane
