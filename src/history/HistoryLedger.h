#pragma once

#include "history/EntryAmounts.h"
#include "history/TextIndex.h"
#include "pages/FolderPages.h"
#include "pages/PageOrder.h"

#include <QByteArray>
#include <QCollator>
#include <QHash>

#include <functional>
#include <optional>
#include <vector>

namespace quillane {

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

// Whether pages read and waiting should go into the ledger now. Each merge
// goes over every row, so pages wait until they are a good part of what is
// in: a folder then costs a few merges however many batches it comes in,
// and the first pages show at once.
inline bool mergeNow(qsizetype waitingPages, int pagesIn)
{
    return pagesIn == 0 || waitingPages * 3 >= pagesIn;
}

// Every page of a folder as one list of transactions, with the chain of
// pages checked. Pages are kept as read, in the order PageSequence uses; the
// balances are the pages' own, never recomputed. Changed files replace
// their page; nothing here writes to any file.
//
// A search runs on every keystroke over hundreds of thousands of rows, so
// what it needs is made once when pages come in: each page's texts folded
// for searching, every entry's date, and the sums of everything. A search
// that only grows (or shrinks back) starts from the rows an earlier one found.
class HistoryLedger {
public:
    HistoryLedger() = default;
    // The same pages alone, their rows shared: quick to copy on the window's
    // thread. What is made of them (order, entries, index) is made again by
    // the next addPages() (an empty one will do), where the copy is worked on.
    struct PagesOnly {};
    HistoryLedger(const HistoryLedger &other, PagesOnly);

    // Adds the pages read, or replaces an earlier reading of the same file.
    void addPages(QVector<FolderPage> pages);
    // Forgets every page whose file is not among these.
    void keepOnly(const QStringList &filePaths);
    void clear();
    // What the loader needs to read only what changed, and to date pages
    // without a whole date by pages it does not read again.
    FolderPages::Known knownPages() const;

    int pageCount() const { return int(m_order.size()); }
    const FolderPage &page(int position) const { return m_pages[size_t(m_order.at(position))]; }
    // The earliest date on the page at this position, kept from ordering the pages.
    QDate pageFirstDate(int position) const { return m_pageFirstDate.at(position); }
    const QVector<ChainBreak> &chainBreaks() const { return m_breaks; }
    const QVector<LedgerEntry> &entries() const { return m_entries; }
    int transactionCount() const { return m_transactionCount; }

    const RegisterTransaction *transaction(int entry) const { return m_entryTransaction[size_t(entry)]; }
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
    // An order of every entry that a view asked for, made where the ledger
    // was built (off the window's thread); `key` says what it was made for.
    // Any change to the pages drops it.
    void setViewOrder(int key, QVector<int> order);
    const QVector<int> *viewOrder(int key) const { return m_viewOrderKey == key ? &m_viewOrder : nullptr; }
    // The entries that have a date, by date, and in the ledger's order on one date.
    const QVector<int> &entriesByDate() const { return m_byDate; }
    // The balance at the end of a dated entry's day: what every transaction
    // up to that day adds up to, whatever page it sits on, with each page's
    // opening (the jump from the page before) on the page's earliest date.
    double dayBalance(int entry) const { return m_entryDayBalance[size_t(entry)]; }

private:
    // What a page brings to the search, made once when it is read: its
    // transactions' descriptions and check numbers, folded, end to end.
    struct PageSearchTexts {
        QByteArray folded;
        QVector<int> ends; // two a transaction: where its description and its check number end
        QCollatorSortKey nameKey;
    };
    // The entries a search text found before, to start a longer one from.
    struct Found {
        QByteArray folded;
        QVector<int> entries;
    };

    PageSearchTexts searchTextsOf(const FolderPage &page) const;
    void rebuild();
    void orderPages(QVector<PageOrderKey> &keys);
    void indexEntries();
    void balanceEachDay();
    QVector<int> entriesWithText(const QByteArray &folded) const;
    QVector<int> entriesWithAmount(const Decimal &amount) const;
    void sum(const QVector<int> &entries, HistorySelection &selection) const;
    std::optional<QVector<PeriodTotal>> unitTotals(const HistorySelection &selection, TotalsPeriod period,
                                                   int firstKey, int periodCount) const;

    // Shared with copies until one of them changes (see PagesOnly).
    QVector<FolderPage> m_pages;
    QVector<PageSearchTexts> m_searchTexts; // beside m_pages
    QHash<QString, int> m_pageByFile;
    QVector<int> m_order; // page order: indexes into m_pages
    QVector<QDate> m_pageFirstDate; // beside m_order
    QVector<int> m_firstEntry; // of each position in the order, and one past the last
    QVector<ChainBreak> m_breaks;
    QVector<LedgerEntry> m_entries;
    // Beside m_entries.
    std::vector<const RegisterTransaction *> m_entryTransaction;
    std::vector<qint64> m_entryDay; // Julian day; kNoDay without a date
    std::vector<int> m_entryMonth; // a transaction's year * 12 + month - 1; kNoMonth without a date
    std::vector<double> m_entryDayBalance; // see dayBalance()
    EntryAmounts m_amounts;
    int m_firstMonth = 0; // of any transaction; above m_lastMonth when none has a date
    int m_lastMonth = -1;
    TextIndex m_texts{2}; // a transaction's description and check number; a warning's words and page
    QVector<int> m_byDate;
    HistorySelection m_everything;
    QHash<int, Decimal> m_monthClosing; // the last balance of each month, by period key
    QHash<int, Decimal> m_yearClosing;
    int m_transactionCount = 0;
    mutable QVector<Found> m_found; // the latest last
    int m_viewOrderKey = -1;
    QVector<int> m_viewOrder;
};

} // namespace quillane
