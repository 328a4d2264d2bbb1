#pragma once

#include "chart/BalanceChartData.h"
#include "chart/ChartAxes.h"

#include <QPoint>
#include <QVector>

namespace quillane {

// The balance as a step line, at pixel resolution: each pixel column that
// holds transactions gets one vertical run from the level before them through
// their lowest and highest balance to the last one, then the line holds flat
// to the next such column, and after the last one to rightEdge. Vertices are
// whole pixels, at most four a column, so 31,000 transactions draw as fast as
// a few hundred and no single spike is lost. line is cleared and refilled
// (its room is reused).
void buildBalanceLine(const QVector<BalanceChartPoint> &points, const ChartScale &x, const ChartScale &y,
    int rightEdge, QVector<QPoint> &line);

// The point nearest to a date (as a Julian day, fractions allowed); among
// points on that one date, the one whose balance is nearest. -1 if none.
int nearestPoint(const QVector<BalanceChartPoint> &points, double julianDay, double balance);

} // namespace quillane
