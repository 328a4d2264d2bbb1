#pragma once

#include "chart/BalanceChartData.h"
#include "history/HistoryLedger.h"

namespace quillane {

// What the balance chart draws of the rows shown: in time order, the balance
// each row's day ends at (all the folder's transactions up to that day), the pages' first dates, the chain breaks among them and the
// monthly totals.
BalanceChartData chartDataOf(const HistoryLedger &ledger, const HistorySelection &selection,
                             const QVector<PeriodTotal> &monthlyTotals);

} // namespace quillane
