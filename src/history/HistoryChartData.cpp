#include "history/HistoryChartData.h"

#include <algorithm>

namespace quillane {

BalanceChartData chartDataOf(const HistoryLedger &ledger, const HistorySelection &selection,
                             const QVector<PeriodTotal> &monthlyTotals)
{
    BalanceChartData data;
    // The table may be sorted by any column; the chart needs the ledger's
    // order, then time.
    QVector<int> entries = selection.entries;
    std::sort(entries.begin(), entries.end());
    for (int entry : std::as_const(entries)) {
        const LedgerEntry &e = ledger.entries().at(entry);
        const QDate date = ledger.dateOf(entry);
        if (!date.isValid())
            continue;
        if (const RegisterTransaction *t = ledger.transaction(entry)) {
            data.points.append({date, t->balance.toDouble(), entry});
        } else if (e.kind == LedgerEntry::Kind::ChainBreak) {
            const ChainBreak &chainBreak = ledger.chainBreaks().at(e.item);
            data.breaks.append({date, chainBreak.previousLastBalance.toDouble(), chainBreak.startingBalance.toDouble(),
                                ledger.warningText(entry)});
        }
    }
    std::stable_sort(data.points.begin(), data.points.end(),
                     [](const BalanceChartPoint &a, const BalanceChartPoint &b) { return a.date < b.date; });
    if (!data.points.isEmpty()) {
        const QDate first = data.points.first().date;
        const QDate last = data.points.last().date;
        for (int position = 1; position < ledger.pageCount(); ++position) {
            const QDate start = ledger.page(position).page.firstDate();
            if (start.isValid() && start > first && start <= last)
                data.pageStarts.append(start);
        }
    }
    for (const PeriodTotal &total : monthlyTotals)
        data.months.append({total.start, total.paidOut.toDouble(), total.paidIn.toDouble()});
    return data;
}

} // namespace quillane
