#include "history/HistoryLedger.h"

#include "common/AmountReading.h"
#include "history/FoldedSearch.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <climits>

namespace quillane {
namespace {

void add(Decimal &sum, const Decimal &amount)
{
    sum = sum.plus(amount).value_or(sum);
}

int periodKey(QDate date, TotalsPeriod period)
{
    return period == TotalsPeriod::Year ? date.year() : date.year() * 12 + date.month() - 1;
}

QDate periodStart(QDate date, TotalsPeriod period)
{
    return period == TotalsPeriod::Year ? QDate(date.year(), 1, 1) : QDate(date.year(), date.month(), 1);
}

} // namespace

void HistoryLedger::addPages(QVector<FolderPage> pages)
{
    for (FolderPage &page : pages) {
        const auto known = m_pageByFile.constFind(page.filePath);
        if (known != m_pageByFile.cend()) {
            m_pages[size_t(*known)] = std::move(page);
            continue;
        }
        m_pageByFile.insert(page.filePath, int(m_pages.size()));
        m_pages.push_back(std::move(page));
    }
    rebuild();
}

void HistoryLedger::keepOnly(const QStringList &filePaths)
{
    const QSet<QString> keep(filePaths.cbegin(), filePaths.cend());
    std::vector<FolderPage> kept;
    m_pageByFile.clear();
    for (FolderPage &page : m_pages) {
        if (!keep.contains(page.filePath))
            continue;
        m_pageByFile.insert(page.filePath, int(kept.size()));
        kept.push_back(std::move(page));
    }
    m_pages = std::move(kept);
    rebuild();
}

void HistoryLedger::clear()
{
    m_pages.clear();
    m_pageByFile.clear();
    rebuild();
}

FolderPages::Stamps HistoryLedger::stamps() const
{
    FolderPages::Stamps stamps;
    for (const FolderPage &page : m_pages)
        stamps.insert(page.filePath, {page.modified, page.size});
    return stamps;
}

void HistoryLedger::rebuild()
{
    QVector<PageOrderKey> keys;
    keys.reserve(int(m_pages.size()));
    for (const FolderPage &page : m_pages)
        keys.append({page.page.name, page.page.firstDate(), page.page.startingBalance, page.page.lastBalance});
    m_order = orderPages(keys);

    // A file that is not a page has no balances to chain.
    QVector<int> chained;
    QVector<int> positionOf;
    for (int position = 0; position < m_order.size(); ++position) {
        if (m_pages[size_t(m_order.at(position))].isPage) {
            chained.append(m_order.at(position));
            positionOf.append(position);
        }
    }
    m_breaks = findChainBreaks(keys, chained);
    QHash<int, int> breakAt;
    for (int i = 0; i < m_breaks.size(); ++i) {
        m_breaks[i].pagePosition = positionOf.at(m_breaks.at(i).pagePosition);
        breakAt.insert(m_breaks.at(i).pagePosition, i);
    }

    // Exactly as many entries as there will be, no room to spare.
    qsizetype entryCount = m_breaks.size();
    for (const FolderPage &folderPage : m_pages)
        entryCount += folderPage.page.transactions.size() + folderPage.problems.size();
    m_entries.clear();
    m_entries.squeeze();
    m_entries.reserve(entryCount);
    m_transactionCount = 0;
    for (int position = 0; position < m_order.size(); ++position) {
        const FolderPage &folderPage = page(position);
        const auto chainBreak = breakAt.constFind(position);
        if (chainBreak != breakAt.cend())
            m_entries.append({LedgerEntry::Kind::ChainBreak, position, *chainBreak});
        const QVector<RegisterTransaction> &transactions = folderPage.page.transactions;
        const QVector<PageProblem> &problems = folderPage.problems;
        int problem = 0;
        for (int t = 0; t <= transactions.size(); ++t) {
            const int row = t < transactions.size() ? transactions.at(t).row : INT_MAX;
            for (; problem < problems.size() && problems.at(problem).row <= row; ++problem)
                m_entries.append({LedgerEntry::Kind::Problem, position, problem});
            if (t < transactions.size())
                m_entries.append({LedgerEntry::Kind::Transaction, position, t});
        }
        m_transactionCount += int(transactions.size());
    }

    // The balance a period ended at is the page's own, from every
    // transaction of the period whatever a search shows; kept here, as a
    // search asks for it on every keystroke.
    m_monthClosing.clear();
    m_yearClosing.clear();
    for (int entry = 0; entry < m_entries.size(); ++entry) {
        const RegisterTransaction *t = transaction(entry);
        if (t && t->date.isValid()) {
            m_monthClosing.insert(periodKey(t->date, TotalsPeriod::Month), t->balance);
            m_yearClosing.insert(periodKey(t->date, TotalsPeriod::Year), t->balance);
        }
    }
}

const RegisterTransaction *HistoryLedger::transaction(int entry) const
{
    const LedgerEntry &e = m_entries.at(entry);
    if (e.kind != LedgerEntry::Kind::Transaction)
        return nullptr;
    return &page(e.page).page.transactions.at(e.item);
}

QDate HistoryLedger::dateOf(int entry) const
{
    const LedgerEntry &e = m_entries.at(entry);
    const PageTransactions &historyPage = page(e.page).page;
    if (e.kind == LedgerEntry::Kind::Transaction)
        return historyPage.transactions.at(e.item).date;
    if (e.kind == LedgerEntry::Kind::Problem) {
        const int row = page(e.page).problems.at(e.item).row;
        for (const RegisterTransaction &transaction : historyPage.transactions) {
            if (transaction.row >= row && row > 0)
                return transaction.row == row ? transaction.date : historyPage.firstDate();
        }
    }
    return historyPage.firstDate();
}

int HistoryLedger::rowOf(int entry) const
{
    const LedgerEntry &e = m_entries.at(entry);
    switch (e.kind) {
    case LedgerEntry::Kind::Transaction:
        return page(e.page).page.transactions.at(e.item).row;
    case LedgerEntry::Kind::Problem:
        return page(e.page).problems.at(e.item).row;
    case LedgerEntry::Kind::ChainBreak:
        break;
    }
    return 0;
}

QString HistoryLedger::warningText(int entry) const
{
    const LedgerEntry &e = m_entries.at(entry);
    switch (e.kind) {
    case LedgerEntry::Kind::ChainBreak: {
        const ChainBreak &chainBreak = m_breaks.at(e.item);
        const Decimal difference = chainBreak.difference();
        return QStringLiteral("Chain break: starts at %1, %2 ended at %3 (%4%5)")
            .arg(chainBreak.startingBalance.toString(2), chainBreak.previousPage,
                 chainBreak.previousLastBalance.toString(2), difference.isNegative() ? QString() : QStringLiteral("+"),
                 difference.toString(2));
    }
    case LedgerEntry::Kind::Problem:
        return QStringLiteral("To check: %1").arg(page(e.page).problems.at(e.item).message);
    case LedgerEntry::Kind::Transaction:
        break;
    }
    return {};
}

int HistoryLedger::findEntry(const QString &filePath, int row) const
{
    for (int entry = 0; entry < m_entries.size(); ++entry) {
        if (rowOf(entry) == row && pageOf(entry).filePath == filePath)
            return entry;
    }
    return -1;
}

bool HistoryLedger::matches(int entry, const HistoryFilter &filter, const FoldedSearch &search,
                            const std::optional<Decimal> &amount) const
{
    if (filter.keep && !filter.keep(entry))
        return false;
    if (filter.from.isValid() || filter.to.isValid()) {
        const QDate date = dateOf(entry);
        if (!date.isValid() || (filter.from.isValid() && date < filter.from)
            || (filter.to.isValid() && date > filter.to))
            return false;
    }
    if (search.isEmpty())
        return true;
    const RegisterTransaction *t = transaction(entry);
    if (!t)
        return search.isIn(warningText(entry)) || search.isIn(pageOf(entry).page.name);
    return search.isIn(t->description) || search.isIn(t->checkNumber)
        || (amount && ((t->payment && *t->payment == *amount) || (t->deposit && *t->deposit == *amount)));
}

HistorySelection HistoryLedger::select(const HistoryFilter &filter, const QVector<int> &order) const
{
    HistoryFilter trimmed = filter;
    trimmed.text = filter.text.trimmed();
    const AmountReading reading = readAmount(trimmed.text);
    const std::optional<Decimal> amount = reading.isReadable() ? std::optional<Decimal>(reading.value) : std::nullopt;
    const FoldedSearch search(trimmed.text);

    HistorySelection selection;
    const int count = order.isEmpty() ? int(m_entries.size()) : int(order.size());
    selection.entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int entry = order.isEmpty() ? i : order.at(i);
        if (!matches(entry, trimmed, search, amount))
            continue;
        selection.entries.append(entry);
        const RegisterTransaction *t = transaction(entry);
        if (!t) {
            ++selection.warningCount;
            continue;
        }
        ++selection.transactionCount;
        if (t->payment)
            add(selection.paidOut, *t->payment);
        if (t->deposit)
            add(selection.paidIn, *t->deposit);
    }
    return selection;
}

QVector<PeriodTotal> HistoryLedger::totals(const HistorySelection &selection, TotalsPeriod period) const
{
    const QHash<int, Decimal> &closing = period == TotalsPeriod::Year ? m_yearClosing : m_monthClosing;
    QMap<int, PeriodTotal> byPeriod;
    for (int entry : selection.entries) {
        const RegisterTransaction *t = transaction(entry);
        if (!t || !t->date.isValid())
            continue;
        const int key = periodKey(t->date, period);
        auto total = byPeriod.find(key);
        if (total == byPeriod.end())
            total = byPeriod.insert(key, {periodStart(t->date, period), {}, {}, closing.value(key)});
        if (t->payment)
            add(total->paidOut, *t->payment);
        if (t->deposit)
            add(total->paidIn, *t->deposit);
    }
    return byPeriod.values();
}

QVector<PageTransactions> HistoryLedger::shownPages(const HistorySelection &selection) const
{
    QVector<int> entries = selection.entries;
    std::sort(entries.begin(), entries.end());
    QVector<PageTransactions> pages;
    QVector<int> wholeCounts;
    int lastPage = -1;
    for (int entry : std::as_const(entries)) {
        const RegisterTransaction *t = transaction(entry);
        if (!t)
            continue;
        const int position = m_entries.at(entry).page;
        if (position != lastPage) {
            const PageTransactions &source = page(position).page;
            PageTransactions shown;
            shown.name = source.name;
            shown.filePath = source.filePath;
            shown.startingBalance = source.startingBalance;
            shown.lastBalance = source.lastBalance;
            pages.append(shown);
            wholeCounts.append(int(source.transactions.size()));
            lastPage = position;
        }
        pages.last().transactions.append(*t);
    }
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).transactions.size() == wholeCounts.at(i))
            continue;
        pages[i].complete = false;
        for (RegisterTransaction &t : pages[i].transactions)
            t.balanceShown = false;
    }
    return pages;
}

} // namespace quillane
