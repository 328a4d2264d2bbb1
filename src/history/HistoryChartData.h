#pragma once

#include "chart/BalanceChartData.h"
#include "history/HistoryLedger.h"

namespace quillane {

// What the balance chart draws of the rows shown: their balances in time
// order, the pages' first dates, the chain breaks among them and the
// monthly totals.
BalanceChartData chartDataOf(const HistoryLedger &ledger, const HistorySelection &selection,
                             const QVector<PeriodTotal> &monthlyTotals);

} // namespace quillane
