#pragma once

#include "chart/BalanceChartData.h"

#include <QRectF>
#include <QVector>

class QLocale;
class QPainter;

namespace quillane {

// Two bars a month side by side, paid out then paid in, over an amount axis
// from zero, with the months named below and a legend above.
void paintMonthlyBars(
    QPainter &painter, const QRectF &area, const QVector<BalanceChartMonth> &months, const QLocale &locale);

} // namespace quillane
