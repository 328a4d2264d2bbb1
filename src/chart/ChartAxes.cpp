/*
 * Works out and paints chart axes. amountTicks picks round amounts for a value range, and
 * dateTicks picks the finest calendar step whose labels fit a width. layoutAmountAxis turns a
 * drawing area into a plot rectangle plus a ChartScale from amounts to pixel rows. The paint
 * functions then draw grid lines and labels from those results, so a caller lays out first and
 * paints second, passing the same plot to both axes.
 */
#include "chart/ChartAxes.h"
#include "chart/ChartColours.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

// Room kept between two date labels.
constexpr int kLabelGap = 16;
// Room between the amount labels and the plot, and beside the plot's right edge.
constexpr int kAxisGap = 6;

enum class Unit { Day, Month, Year };

struct DateStep {
    Unit unit;
    int count;
};

// Ordered finest first; dateTicks takes the first step that fits, so the list must stay sorted
// from short to long.
constexpr DateStep kDateSteps[] = {
    { Unit::Day, 1 },
    { Unit::Day, 2 },
    { Unit::Day, 7 },
    { Unit::Day, 14 },
    { Unit::Month, 1 },
    { Unit::Month, 2 },
    { Unit::Month, 3 },
    { Unit::Month, 6 },
    { Unit::Year, 1 },
    { Unit::Year, 2 },
    { Unit::Year, 5 },
    { Unit::Year, 10 },
    { Unit::Year, 20 },
    { Unit::Year, 50 },
    { Unit::Year, 100 },
    { Unit::Year, 200 },
    { Unit::Year, 500 },
    { Unit::Year, 1000 },
};

// Months counted from year zero, so stepping and multiples work across year ends: March 2024 is
// 2024*12+2 = 24290.
int monthIndex(QDate date)
{
    return date.year() * 12 + date.month() - 1;
}

QDate firstOfMonth(int index)
{
    return QDate(index / 12, index % 12 + 1, 1);
}

// The first date on or after first that the step lands on.
QDate firstStepDate(QDate first, DateStep step)
{
    switch (step.unit) {
    case Unit::Day:
        // Day steps are not aligned to the calendar; they start on first itself.
        return first;
    case Unit::Month: {
        // Rounds up to the next first of a month, then up to an index divisible by count; as
        // year*12 divides by 2, 3 and 6, a 3-month step lands on January, April, July and October.
        int index = monthIndex(first) + (first.day() == 1 ? 0 : 1);
        while (index % step.count != 0)
            ++index;
        return firstOfMonth(index);
    }
    case Unit::Year: {
        // Years land on multiples of count, e.g. 2030, 2040 for a 10-year step.
        int year = first.year() + (first.dayOfYear() == 1 ? 0 : 1);
        while (year % step.count != 0)
            ++year;
        return QDate(year, 1, 1);
    }
    }
    return first;
}

QDate nextStepDate(QDate date, DateStep step)
{
    switch (step.unit) {
    case Unit::Day:
        return date.addDays(step.count);
    case Unit::Month:
        return date.addMonths(step.count);
    case Unit::Year:
        return date.addYears(step.count);
    }
    return date.addDays(1);
}

// How many ticks the step gives from first to last, counted without walking.
qint64 stepCount(QDate first, QDate last, DateStep step)
{
    switch (step.unit) {
    case Unit::Day:
        // Whole steps between the ends plus one, cheap enough to reject a step before walking
        // thousands of dates.
        return first.daysTo(last) / step.count + 1;
    case Unit::Month:
        return (monthIndex(last) - monthIndex(first)) / step.count + 1;
    case Unit::Year:
        return (last.year() - first.year()) / step.count + 1;
    }
    return 1;
}

QString dateLabel(QDate date, Unit unit, const QLocale &locale)
{
    switch (unit) {
    case Unit::Day:
        return locale.toString(date, QLocale::ShortFormat);
    case Unit::Month:
        return locale.toString(date, QStringLiteral("MMM yyyy"));
    case Unit::Year:
        return locale.toString(date, QStringLiteral("yyyy"));
    }
    return {};
}

} // namespace

QVector<ChartTick> amountTicks(double low, double high, int maxCount, const QLocale &locale)
{
    QVector<ChartTick> ticks;
    const double span = high - low;
    if (!(span > 0) || !std::isfinite(span) || maxCount < 1)
        return ticks;
    // Example: 0..1234 with maxCount 5 gives rough 246.8 and power 100; 100 and 200 are too small,
    // so the step is 500 and the ticks are 0, 500, 1000. Above 5 times power the step falls back
    // to 10 times power.
    const double rough = span / maxCount;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (double factor : { 1.0, 2.0, 5.0 }) {
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    }
    // tiny lets a last tick meant to equal high survive drift in the repeated sums.
    const double tiny = step * 1e-9;
    for (double value = std::ceil(low / step) * step; value <= high + tiny; value += step) {
        // Sums of steps drift; a tick meant to be zero must not read "-0.00".
        const double shown = std::abs(value) < tiny ? 0.0 : value;
        ticks.append({ shown, locale.toString(shown, 'f', 2) });
    }
    return ticks;
}

QVector<ChartTick> dateTicks(
    QDate first, QDate last, int width, const QFontMetrics &metrics, const QLocale &locale)
{
    QVector<ChartTick> ticks;
    if (!first.isValid() || !last.isValid() || last < first || width <= 0)
        return ticks;
    for (const DateStep step : kDateSteps) {
        const int labelWidth = metrics.horizontalAdvance(dateLabel(last, step.unit, locale)) + kLabelGap;
        // Example: a year in 800 pixels with 70-pixel labels (the last date's label stands in for
        // all) rejects day and week steps and 1 month (13 × 70 = 910), and takes 2 months (7 × 70
        // = 490). If no step fits, no ticks are returned.
        if (stepCount(first, last, step) * labelWidth > width)
            continue;
        for (QDate date = firstStepDate(first, step); date <= last; date = nextStepDate(date, step))
            ticks.append({ double(date.toJulianDay()), dateLabel(date, step.unit, locale) });
        return ticks;
    }
    return ticks;
}

AmountAxis layoutAmountAxis(
    const QRectF &area, double low, double high, const QFontMetrics &metrics, const QLocale &locale)
{
    AmountAxis axis;
    // Half a line above so the top label is not cut; a line and a gap below for the dates.
    const double top = area.top() + metrics.height() / 2.0;
    const double bottom = area.bottom() - metrics.height() - kAxisGap;
    // Asks for at most one tick per two text lines of plot height, but never fewer than two.
    const int maxCount = std::max(2, int((bottom - top) / (metrics.height() * 2)));
    axis.ticks = amountTicks(low, high, maxCount, locale);
    int labelWidth = 0;
    for (const ChartTick &tick : std::as_const(axis.ticks))
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(tick.label));
    // The plot starts past the widest label and a gap, and stops a gap and two average characters
    // short of the right edge.
    axis.plot = QRectF(QPointF(area.left() + labelWidth + kAxisGap, top),
        QPointF(area.right() - kAxisGap - metrics.averageCharWidth() * 2, bottom));
    // Low maps to the bottom row and high to the top, since pixel rows grow downwards.
    axis.scale = { low, high, axis.plot.bottom(), axis.plot.top() };
    return axis;
}

void paintAmountAxis(QPainter &painter, const AmountAxis &axis)
{
    const QFontMetrics metrics = painter.fontMetrics();
    for (const ChartTick &tick : axis.ticks) {
        // Rounding to a pixel and adding half centres a one-pixel pen on a row, so the line is
        // sharp.
        const double y = std::round(axis.scale.map(tick.value)) + 0.5;
        painter.setPen(QColor(chartcolour::kGrid));
        painter.drawLine(QPointF(axis.plot.left(), y), QPointF(axis.plot.right(), y));
        painter.setPen(QColor(chartcolour::kText));
        const QRectF label(0, y - metrics.height(), axis.plot.left() - kAxisGap, 2 * metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, tick.label);
    }
}

void paintDateAxis(QPainter &painter, const QRectF &area, const QRectF &plot, const ChartScale &x,
    const QVector<ChartTick> &ticks)
{
    const QFontMetrics metrics = painter.fontMetrics();
    for (const ChartTick &tick : ticks) {
        const double at = std::floor(x.map(tick.value)) + 0.5;
        painter.setPen(QColor(chartcolour::kGrid));
        painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
        painter.setPen(QColor(chartcolour::kText));
        const double width = metrics.horizontalAdvance(tick.label);
        // Centred under its line, but kept inside the area at both ends.
        const double left
            = std::clamp(at - width / 2, area.left(), std::max(area.left(), area.right() - width));
        painter.drawText(QRectF(left, plot.bottom() + kAxisGap / 2.0, width + 1, metrics.height()),
            Qt::AlignLeft | Qt::AlignTop, tick.label);
    }
}

} // namespace quillane
