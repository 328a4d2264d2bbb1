#include "history/HistoryChartData.h"

namespace quillane {

BalanceChartData chartDataOf(const HistoryLedger &ledger, const HistorySelection &selection,
                             const QVector<PeriodTotal> &monthlyTotals)
{
    BalanceChartData data;
    // The table may be sorted by any column; the chart needs time order,
    // which the ledger keeps: the rows shown are picked from it.
    std::vector<bool> shown(size_t(ledger.entries().size()), false);
    for (int entry : selection.entries)
        shown[size_t(entry)] = true;
    data.points.reserve(selection.transactionCount);
    for (int entry : ledger.entriesByDate()) {
        if (!shown[size_t(entry)])
            continue;
        const QDate date = ledger.dateOf(entry);
        if (!date.isValid())
            continue;
        if (ledger.transaction(entry)) {
            data.points.append({date, ledger.dayBalance(entry), entry});
        } else if (const LedgerEntry &e = ledger.entries().at(entry); e.kind == LedgerEntry::Kind::ChainBreak) {
            const ChainBreak &chainBreak = ledger.chainBreaks().at(e.item);
            data.breaks.append({date, chainBreak.previousLastBalance.toDouble(), chainBreak.startingBalance.toDouble(),
                                ledger.warningText(entry)});
        }
    }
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
