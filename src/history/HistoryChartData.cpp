/*
 * Builds what the balance chart draws from the rows a selection shows, first putting those rows in
 * time order. Each transaction becomes a point carrying its day's closing balance, each
 * chain-break entry becomes a break with both balances and its warning text, and other entries are
 * dropped. Page starts are the first dates of the pages after the first one that fall inside the
 * points' span. The monthly totals are passed through as plain numbers.
 */
#include "history/HistoryChartData.h"

#include <algorithm>
#include <vector>

namespace quillane {

BalanceChartData chartDataOf(const HistoryLedger &ledger, const HistorySelection &selection,
                             const QVector<PeriodTotal> &monthlyTotals)
{
    BalanceChartData data;
    // The table may be sorted by any column; the chart needs time order,
    // which the ledger keeps: the rows shown are picked from it. A few rows
    // are put in that order alone: by day, then as the ledger has them.
    QVector<int> inTime;
    // With fewer than one shown row per eight ledger entries, sorting the few rows is cheaper than
    // walking every entry by date: 100 shown out of 10,000 entries sorts only the 100. Rows
    // without a date are left out on both paths; ties on a day fall back to entry index, which is
    // ledger order.
    if (selection.entries.size() * 8 < ledger.entries().size()) {
        for (int entry : selection.entries) {
            if (ledger.dateOf(entry).isValid())
                inTime.append(entry);
        }
        std::sort(inTime.begin(), inTime.end(), [&](int a, int b) {
            const QDate da = ledger.dateOf(a);
            const QDate db = ledger.dateOf(b);
            return da != db ? da < db : a < b;
        });
    } else {
        // Otherwise, a flag per entry and one pass over entriesByDate, which lists only dated
        // entries, keep the ledger's own day order.
        std::vector<bool> shown(size_t(ledger.entries().size()), false);
        for (int entry : selection.entries)
            shown[size_t(entry)] = true;
        inTime.reserve(selection.entries.size());
        for (int entry : ledger.entriesByDate()) {
            if (shown[size_t(entry)])
                inTime.append(entry);
        }
    }
    data.points.reserve(selection.transactionCount);
    for (int entry : std::as_const(inTime)) {
        const QDate date = ledger.dateOf(entry);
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
            const QDate start = ledger.pageFirstDate(position);
            // A page starting on the first point's day or later than the last draws no line.
            if (start.isValid() && start > first && start <= last)
                data.pageStarts.append(start);
        }
    }
    for (const PeriodTotal &total : monthlyTotals)
        data.months.append({total.start, total.paidOut.toDouble(), total.paidIn.toDouble()});
    return data;
}

} // namespace quillane
