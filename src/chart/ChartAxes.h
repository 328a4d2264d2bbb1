#pragma once

#include <QDate>
#include <QRectF>
#include <QString>
#include <QVector>

class QFontMetrics;
class QLocale;
class QPainter;

namespace quillane {

// A linear map from values (amounts, or dates as Julian days) to pixels.
struct ChartScale {
    double low = 0;
    double high = 1;
    double fromPixel = 0;
    double toPixel = 1;

    double map(double value) const
    {
        return fromPixel + (value - low) * (toPixel - fromPixel) / (high - low);
    }
    double unmap(double pixel) const
    {
        return low + (pixel - fromPixel) * (high - low) / (toPixel - fromPixel);
    }
};

struct ChartTick {
    double value = 0; // an amount, or a date as its Julian day
    QString label;
};

// Round amounts (1, 2 or 5 times a power of ten apart) from low to high, at
// most maxCount of them, labelled with two decimals.
QVector<ChartTick> amountTicks(double low, double high, int maxCount, const QLocale &locale);

// Dates from first to last a whole number of days, weeks, months or years
// apart: the finest step whose labels fit side by side in width pixels.
// Days are labelled in the locale's short format, months "MMM yyyy", years "yyyy".
QVector<ChartTick> dateTicks(
    QDate first, QDate last, int width, const QFontMetrics &metrics, const QLocale &locale);

// The amount axis of a chart drawn in area: the plot rectangle left once the
// amount labels (left) and one line of date or month labels (below) have their
// room, low..high mapped onto its height, and the ticks that fit.
struct AmountAxis {
    QRectF plot;
    ChartScale scale;
    QVector<ChartTick> ticks;
};
AmountAxis layoutAmountAxis(
    const QRectF &area, double low, double high, const QFontMetrics &metrics, const QLocale &locale);

// Light horizontal grid lines across the plot with their amounts to the left.
void paintAmountAxis(QPainter &painter, const AmountAxis &axis);

// Light vertical grid lines at the date ticks with their labels below the
// plot, kept inside area.
void paintDateAxis(QPainter &painter, const QRectF &area, const QRectF &plot, const ChartScale &x,
    const QVector<ChartTick> &ticks);

} // namespace quillane
