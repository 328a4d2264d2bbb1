#include "history/HistoryChartData.h"

#include <QMap>

#include <algorithm>
#include <optional>

namespace quillane {
namespace {

// The balance at the end of each day: what every transaction up to that day
// adds up to, whatever page it sits on, with each page's opening (the jump
// from the page before) on the page's earliest date.
QMap<QDate, Decimal> balanceAtEndOfDay(const HistoryLedger &ledger)
{
    QMap<QDate, Decimal> change;
    const auto add = [&change](QDate date, Decimal amount) {
        Decimal &day = change[date];
        day = day.plus(amount).value_or(day);
    };
    Decimal jump;
    std::optional<Decimal> previousLast;
    for (int position = 0; position < ledger.pageCount(); ++position) {
        const PageTransactions &page = ledger.page(position).page;
        const Decimal start = previousLast ? page.startingBalance.minus(*previousLast).value_or(Decimal())
                                           : page.startingBalance;
        jump = jump.plus(start).value_or(jump);
        previousLast = page.lastBalance;
        const QDate first = page.firstDate();
        if (!first.isValid())
            continue; // its jump waits for the next page with a date
        add(first, jump);
        jump = Decimal();
        for (const RegisterTransaction &transaction : page.transactions)
            add(transaction.date, transaction.change());
    }
    Decimal running;
    for (auto day = change.begin(); day != change.end(); ++day) {
        running = running.plus(day.value()).value_or(running);
        day.value() = running;
    }
    return change;
}

} // namespace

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
    const QMap<QDate, Decimal> endOfDay = balanceAtEndOfDay(ledger);
    for (int entry : ledger.entriesByDate()) {
        if (!shown[size_t(entry)])
            continue;
        const QDate date = ledger.dateOf(entry);
        if (!date.isValid())
            continue;
        if (ledger.transaction(entry)) {
            data.points.append({date, endOfDay.value(date).toDouble(), entry});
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
