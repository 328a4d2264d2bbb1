/*
 * Paints the monthly paid-out and paid-in chart. A legend takes the top line, and an amount axis
 * is laid out in the rest through layoutAmountAxis. Each month gets two pixel-snapped bars, month
 * labels are thinned to fit, and a zero line is drawn last so it lies over the bars' bases.
 */
#include "chart/MonthlyBars.h"
#include "chart/ChartAxes.h"
#include "chart/ChartColours.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

constexpr double kTopRoom = 1.08; // above the tallest bar, so it never touches the edge
constexpr int kLegendGap = 12;
// Of each month's width: each bar's share, and where the two bars start.
constexpr double kBarShare = 0.35;
// Paid out spans 0.13 to 0.48 of the band and paid in 0.52 to 0.87: a 0.04 gap between them and
// 0.13 at each side.
constexpr double kPaidOutAt = 0.13;
constexpr double kPaidInAt = 0.52;

// A bar from zero to value, snapped to whole pixels so its edges are sharp,
// and at least one pixel wide however many months share the width.
QRect barRect(double left, double width, const ChartScale &y, double value)
{
    // The top is whichever row is higher, since negative values map below the zero row; a zero
    // value gives a bar of no height.
    const int zero = int(std::round(y.map(0)));
    const int end = int(std::round(y.map(value)));
    return QRect(int(std::round(left)), std::min(zero, end), std::max(1, int(std::round(width))),
        std::abs(zero - end));
}

void paintLegend(QPainter &painter, const QRectF &area)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int box = metrics.ascent() * 2 / 3;
    const struct {
        QString text;
        QRgb colour;
    } entries[] = { { QStringLiteral("Paid out"), chartcolour::kPaidOut },
        { QStringLiteral("Paid in"), chartcolour::kPaidIn } };
    double width = 0;
    for (const auto &entry : entries)
        width += box + 4 + metrics.horizontalAdvance(entry.text) + kLegendGap;
    double x = area.right() - width;
    for (const auto &entry : entries) {
        painter.fillRect(
            QRectF(x, area.top() + (metrics.height() - box) / 2.0, box, box), QColor(entry.colour));
        x += box + 4;
        painter.setPen(QColor(chartcolour::kText));
        painter.drawText(QPointF(x, area.top() + metrics.ascent()), entry.text);
        x += metrics.horizontalAdvance(entry.text) + kLegendGap;
    }
}

} // namespace

void paintMonthlyBars(
    QPainter &painter, const QRectF &area, const QVector<BalanceChartMonth> &months, const QLocale &locale)
{
    const QFontMetrics metrics = painter.fontMetrics();
    paintLegend(painter, area);

    // Both ends start at zero so the axis always includes zero; all-zero months get the range
    // 0..1.
    double low = 0;
    double high = 0;
    for (const BalanceChartMonth &month : months) {
        low = std::min({ low, month.paidOut, month.paidIn });
        high = std::max({ high, month.paidOut, month.paidIn });
    }
    if (high <= low)
        high = low + 1;
    const QRectF below(
        area.left(), area.top() + metrics.height(), area.width(), area.height() - metrics.height());
    // Scaling both ends by kTopRoom leaves room past the longest bar whether it is positive or
    // negative.
    const AmountAxis axis = layoutAmountAxis(below, low * kTopRoom, high * kTopRoom, metrics, locale);
    paintAmountAxis(painter, axis);

    // With no months the band is the whole width, avoiding a division by zero.
    const double band = axis.plot.width() / std::max<qsizetype>(1, months.size());
    const QString sampleLabel = locale.toString(QDate(2000, 12, 1), QStringLiteral("MMM yyyy"));
    // Example: 60-pixel labels plus a 12-pixel gap over 20-pixel bands give ceil(3.6) = 4, so
    // every fourth month is named, starting with the first.
    const int labelEvery
        = std::max(1, int(std::ceil((metrics.horizontalAdvance(sampleLabel) + kLegendGap) / band)));
    for (qsizetype i = 0; i < months.size(); ++i) {
        const double left = axis.plot.left() + i * band;
        painter.fillRect(barRect(left + band * kPaidOutAt, band * kBarShare, axis.scale, months[i].paidOut),
            QColor(chartcolour::kPaidOut));
        painter.fillRect(barRect(left + band * kPaidInAt, band * kBarShare, axis.scale, months[i].paidIn),
            QColor(chartcolour::kPaidIn));
        if (i % labelEvery != 0)
            continue;
        const QString label = locale.toString(months[i].month, QStringLiteral("MMM yyyy"));
        painter.setPen(QColor(chartcolour::kText));
        painter.drawText(QRectF(left, axis.plot.bottom() + 3, band, metrics.height()),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, label);
    }
    painter.setPen(QColor(chartcolour::kZeroLine));
    const double zero = std::round(axis.scale.map(0)) + 0.5;
    painter.drawLine(QPointF(axis.plot.left(), zero), QPointF(axis.plot.right(), zero));
}

} // namespace quillane
