#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace quillane {

// One transaction as the balance chart sees it. entry is the caller's own id,
// handed back when the point is hovered or chosen.
struct BalanceChartPoint {
    QDate date;
    double balance = 0;
    int entry = -1;
};

// A page that does not start where the page before it ended.
struct BalanceChartBreak {
    QDate date;
    double previousLastBalance = 0;
    double startingBalance = 0;
    QString text;
};

// month is the first day of the month.
struct BalanceChartMonth {
    QDate month;
    double paidOut = 0;
    double paidIn = 0;
};

struct BalanceChartData {
    QVector<BalanceChartPoint> points; // in time order; several may share a date
    QVector<QDate> pageStarts; // first date of each page after the first
    QVector<BalanceChartBreak> breaks;
    QVector<BalanceChartMonth> months; // in order
};

} // namespace quillane
