#pragma once

#include "pages/FolderPages.h"
#include "pages/PageOrder.h"

#include <QHash>

#include <functional>
#include <vector>

namespace quillane {

class FoldedSearch;

// One line of the history: a transaction, or a warning a person should see
// (a break in the chain of pages, or something on a page that could not be read).
struct LedgerEntry {
    enum class Kind : quint8 { Transaction, ChainBreak, Problem };
    Kind kind = Kind::Transaction;
    int page = 0; // place in the page order
    int item = 0; // the transaction, the chain break or the page's problem
};

// What the search and the date range let through.
struct HistoryFilter {
    QString text; // description, check number, or an amount typed exactly
    QDate from; // invalid: no limit
    QDate to;
    std::function<bool(int entry)> keep; // a further test an entry must pass; none: every entry passes
};

struct HistorySelection {
    QVector<int> entries; // in the order asked for
    int transactionCount = 0;
    int warningCount = 0;
    Decimal paidOut;
    Decimal paidIn;
    Decimal net() const { return paidIn.minus(paidOut).value_or(Decimal()); }
};

// Paid out and in over a month or a year, and the balance it ended at.
struct PeriodTotal {
    QDate start; // first day of the month or year
    Decimal paidOut;
    Decimal paidIn;
    Decimal closingBalance; // the balance of the period's last transaction
    Decimal net() const { return paidIn.minus(paidOut).value_or(Decimal()); }
};

enum class TotalsPeriod { Month, Year };

// Every page of a folder as one list of transactions, with the chain of
// pages checked. Pages are kept as read, in the order PageSequence uses; the
// balances are the pages' own, never recomputed. Changed files replace
// their page; nothing here writes to any file.
class HistoryLedger {
public:
    // Adds the pages read, or replaces an earlier reading of the same file.
    void addPages(QVector<FolderPage> pages);
    // Forgets every page whose file is not among these.
    void keepOnly(const QStringList &filePaths);
    void clear();
    FolderPages::Stamps stamps() const;

    int pageCount() const { return int(m_order.size()); }
    const FolderPage &page(int position) const { return m_pages[size_t(m_order.at(position))]; }
    const QVector<ChainBreak> &chainBreaks() const { return m_breaks; }
    const QVector<LedgerEntry> &entries() const { return m_entries; }
    int transactionCount() const { return m_transactionCount; }

    const RegisterTransaction *transaction(int entry) const;
    const FolderPage &pageOf(int entry) const { return page(m_entries.at(entry).page); }
    QDate dateOf(int entry) const;
    int rowOf(int entry) const; // 0: the page as a whole
    QString warningText(int entry) const;
    // The entry of this file's row, -1 if none.
    int findEntry(const QString &filePath, int row) const;

    // The entries the filter lets through, in the given order of entries
    // (empty: the ledger's own order), with their sums.
    HistorySelection select(const HistoryFilter &filter, const QVector<int> &order = {}) const;
    QVector<PeriodTotal> totals(const HistorySelection &selection, TotalsPeriod period) const;
    // The transactions selected, page by page in the pages' order, ready to
    // export. A page the selection does not show whole is marked incomplete
    // and its rows' balances are no longer claimed: rows between are missing.
    QVector<PageTransactions> shownPages(const HistorySelection &selection) const;

private:
    void rebuild();
    bool matches(int entry, const HistoryFilter &filter, const FoldedSearch &search,
                 const std::optional<Decimal> &amount) const;

    std::vector<FolderPage> m_pages;
    QHash<QString, int> m_pageByFile;
    QVector<int> m_order; // page order: indexes into m_pages
    QVector<ChainBreak> m_breaks;
    QVector<LedgerEntry> m_entries;
    QHash<int, Decimal> m_monthClosing; // the last balance of each month, by period key
    QHash<int, Decimal> m_yearClosing;
    int m_transactionCount = 0;
};

} // namespace quillane
