/*
 * Holds every page of a folder and turns them into one list of entries: transactions, problems to
 * check, and a chain break wherever a page does not start where the one before it ended. Pages are
 * kept in arrival order with an index by file path. rebuild() orders them by first date and then
 * name, finds the breaks, lays out the entries page by page, and indexes each entry's transaction,
 * day, month, search texts and day balance, plus each period's closing balance, in parallel
 * arrays. select() filters by text, amount, a predicate and dates, sums the result and applies a
 * requested order; totals() and shownPages() work from that selection.
 */
#include "history/HistoryLedger.h"

#include "common/AmountReading.h"
#include "history/FoldedText.h"

#include <QCollator>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <climits>
#include <numeric>

namespace quillane {
namespace {

// Marks entries without a valid date. It sits below every Julian day, so an open start bound in
// select uses kNoDay + 1.
constexpr qint64 kNoDay = LLONG_MIN;
// Marks entries that are not transactions with a valid date.
constexpr int kNoMonth = INT_MIN;
// Whether a search finds letters whatever their accents: "cafe" finds "Café".
constexpr AccentFolding kAccents = AccentFolding::Ignored;
// Searches remembered to narrow from: a word typed letter by letter, and back.
constexpr int kSearchesKept = 12;
// Above this many periods between the first and last date, totals gather
// in a map rather than one slot per period.
constexpr int kMostPeriodSlots = 100000;

void add(Decimal &sum, const Decimal &amount)
{
    // An amount that cannot be added leaves the sum as it was instead of failing the total.
    sum = sum.plus(amount).value_or(sum);
}

int periodKey(QDate date, TotalsPeriod period)
{
    // Month keys count months from year 0: March 2024 is 2024 * 12 + 2 = 24290.
    return period == TotalsPeriod::Year ? date.year() : date.year() * 12 + date.month() - 1;
}

// The year of a month's key (years before the first count down from -1).
int yearOfMonth(int monthKey)
{
    // Integer division truncates toward zero, hence the negative branch: key -1 gives -((1 + 11) /
    // 12) = -1, and key -13 gives -2.
    return monthKey >= 0 ? monthKey / 12 : -((-monthKey + 11) / 12);
}

int periodKeyOfMonth(int monthKey, TotalsPeriod period)
{
    return period == TotalsPeriod::Year ? yearOfMonth(monthKey) : monthKey;
}

QDate periodStartOfMonth(int monthKey, TotalsPeriod period)
{
    const int year = yearOfMonth(monthKey);
    // For a month, the key less the year's months plus one: key 24290 is year 2024, month 24290 -
    // 24288 + 1 = 3.
    return QDate(year, period == TotalsPeriod::Year ? 1 : monthKey - year * 12 + 1, 1);
}

const QCollator &pageNameCollator()
{
    // Numbers compared as numbers: OldPage2 before OldPage10.
    static const QCollator collator = [] {
        QCollator byName;
        byName.setNumericMode(true);
        return byName;
    }();
    return collator;
}

// Entries in both lists or either, ascending.
QVector<int> unite(const QVector<int> &a, const QVector<int> &b)
{
    // Both lists must be ascending for set_union; an entry in both appears once.
    if (b.isEmpty())
        return a;
    QVector<int> both;
    both.reserve(a.size() + b.size());
    std::set_union(a.cbegin(), a.cend(), b.cbegin(), b.cend(), std::back_inserter(both));
    return both;
}

} // namespace

HistoryLedger::PageSearchTexts HistoryLedger::searchTextsOf(const FolderPage &page) const
{
    // Each page's transaction texts are folded once into one byte array with end offsets, plus the
    // name's collation key for ordering.
    PageSearchTexts texts{{}, {}, pageNameCollator().sortKey(page.page.name)};
    const QVector<RegisterTransaction> &transactions = page.page.transactions;
    texts.ends.reserve(transactions.size() * 2);
    texts.folded.reserve(transactions.size() * 32);
    for (const RegisterTransaction &t : transactions) {
        appendFolded(t.description, texts.folded, kAccents);
        // ends[2t] ends transaction t's description and ends[2t + 1] ends its check number; the
        // description starts where the previous check number ended.
        texts.ends.append(int(texts.folded.size()));
        appendFolded(t.checkNumber, texts.folded, kAccents);
        texts.ends.append(int(texts.folded.size()));
    }
    texts.folded.squeeze();
    return texts;
}

// Copies only the pages, their search texts and the path index; the entries and every other index
// are not copied.
HistoryLedger::HistoryLedger(const HistoryLedger &other, PagesOnly)
    : m_pages(other.m_pages)
    , m_searchTexts(other.m_searchTexts)
    , m_pageByFile(other.m_pageByFile)
{
}

void HistoryLedger::addPages(QVector<FolderPage> pages)
{
    for (FolderPage &page : pages) {
        PageSearchTexts texts = searchTextsOf(page);
        // A file path already known replaces its page in place, keeping its index; a path repeated
        // within one batch keeps the later page.
        const auto known = m_pageByFile.constFind(page.filePath);
        if (known != m_pageByFile.cend()) {
            m_pages[size_t(*known)] = std::move(page);
            m_searchTexts[size_t(*known)] = std::move(texts);
            continue;
        }
        m_pageByFile.insert(page.filePath, int(m_pages.size()));
        m_pages.push_back(std::move(page));
        m_searchTexts.push_back(std::move(texts));
    }
    // One rebuild serves the whole batch.
    rebuild();
}

void HistoryLedger::keepOnly(const QStringList &filePaths)
{
    const QSet<QString> keep(filePaths.cbegin(), filePaths.cend());
    // When every page is kept, nothing changes and nothing is rebuilt; listed paths that are not
    // pages are ignored.
    const bool keepsAll = std::all_of(m_pages.cbegin(), m_pages.cend(),
                                      [&](const FolderPage &page) { return keep.contains(page.filePath); });
    if (keepsAll)
        return;
    QVector<FolderPage> kept;
    QVector<PageSearchTexts> keptTexts;
    m_pageByFile.clear();
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (!keep.contains(m_pages[i].filePath))
            continue;
        // Indices shift as pages drop, so the path index is rebuilt along with the pages.
        m_pageByFile.insert(m_pages[i].filePath, int(kept.size()));
        kept.push_back(std::move(m_pages[i]));
        keptTexts.push_back(std::move(m_searchTexts[i]));
    }
    m_pages = std::move(kept);
    m_searchTexts = std::move(keptTexts);
    rebuild();
}

void HistoryLedger::clear()
{
    m_pages.clear();
    m_searchTexts.clear();
    m_pageByFile.clear();
    rebuild();
}

FolderPages::Known HistoryLedger::knownPages() const
{
    FolderPages::Known known;
    known.reserve(qsizetype(m_pages.size()));
    for (const FolderPage &page : m_pages)
        known.insert(page.filePath, KnownPage::of(page));
    return known;
}

void HistoryLedger::orderPages(QVector<PageOrderKey> &keys)
{
    // keys follow page index (arrival order); m_order maps each position to a page index.
    keys.reserve(int(m_pages.size()));
    for (const FolderPage &page : m_pages)
        keys.append({page.page.name, page.page.firstDate(), page.page.startingBalance, page.page.lastBalance});
    // First date, then name; pages without a date last. The names' sort
    // keys were made when the pages came in: comparing them is cheap.
    m_order.resize(keys.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    // Stable, so pages with the same date and name keep their arrival order.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const QDate &da = keys.at(a).firstDate;
        const QDate &db = keys.at(b).firstDate;
        if (da.isValid() != db.isValid())
            return da.isValid();
        if (da != db)
            return da < db;
        return m_searchTexts[size_t(a)].nameKey.compare(m_searchTexts[size_t(b)].nameKey) < 0;
    });
}

void HistoryLedger::setViewOrder(int key, QVector<int> order)
{
    m_viewOrderKey = key;
    m_viewOrder = std::move(order);
}

void HistoryLedger::rebuild()
{
    m_found.clear();
    // Remembered searches and any view order refer to the old entry numbers, so both are dropped.
    setViewOrder(-1, {});
    QVector<PageOrderKey> keys;
    orderPages(keys);
    m_pageFirstDate.resize(m_order.size());
    for (int position = 0; position < m_order.size(); ++position)
        m_pageFirstDate[position] = keys.at(m_order.at(position)).firstDate;

    // A file that is not a page has no balances to chain.
    QVector<int> chained;
    QVector<int> positionOf;
    for (int position = 0; position < m_order.size(); ++position) {
        // chained holds, in date order, the page indices that are pages; positionOf maps a place
        // in chained back to a position. If position 1 is not a page, chained place 1 is position
        // 2.
        if (m_pages[size_t(m_order.at(position))].isPage) {
            chained.append(m_order.at(position));
            positionOf.append(position);
        }
    }
    m_breaks = findChainBreaks(keys, chained);
    QHash<int, int> breakAt;
    for (int i = 0; i < m_breaks.size(); ++i) {
        // findChainBreaks reports places in chained; they are turned into positions, and breakAt
        // maps each position to its break.
        m_breaks[i].pagePosition = positionOf.at(m_breaks.at(i).pagePosition);
        breakAt.insert(m_breaks.at(i).pagePosition, i);
    }

    // Exactly as many entries as there will be, no room to spare.
    qsizetype entryCount = m_breaks.size();
    for (const FolderPage &folderPage : m_pages)
        entryCount += folderPage.page.transactions.size() + folderPage.problems.size();
    m_entries.clear();
    // Clearing and then squeezing frees the old capacity, so the reserve that follows is exact.
    m_entries.squeeze();
    m_entries.reserve(entryCount);
    m_firstEntry.clear();
    m_firstEntry.reserve(m_order.size() + 1);
    m_transactionCount = 0;
    for (int position = 0; position < m_order.size(); ++position) {
        // The entries of position p are m_firstEntry[p] up to m_firstEntry[p + 1]; the extra final
        // value closes the last range. Entries store the position, not the page index.
        m_firstEntry.append(int(m_entries.size()));
        const FolderPage &folderPage = page(position);
        const auto chainBreak = breakAt.constFind(position);
        // A page's break entry comes before its rows.
        if (chainBreak != breakAt.cend())
            m_entries.append({LedgerEntry::Kind::ChainBreak, position, *chainBreak});
        const QVector<RegisterTransaction> &transactions = folderPage.page.transactions;
        const QVector<PageProblem> &problems = folderPage.problems;
        int problem = 0;
        // Interleaves the page's problems with its transactions by row: problems at or before a
        // transaction's row go before it, and the extra pass with INT_MAX flushes the rest. With
        // transactions on rows 3 and 5 and problems on 1, 5 and 9, the order is problem 1,
        // transaction 3, problem 5, transaction 5, problem 9. Problems are taken in their listed
        // order, so they must ascend by row.
        for (int t = 0; t <= transactions.size(); ++t) {
            const int row = t < transactions.size() ? transactions.at(t).row : INT_MAX;
            for (; problem < problems.size() && problems.at(problem).row <= row; ++problem)
                m_entries.append({LedgerEntry::Kind::Problem, position, problem});
            if (t < transactions.size())
                m_entries.append({LedgerEntry::Kind::Transaction, position, t});
        }
        m_transactionCount += int(transactions.size());
    }
    m_firstEntry.append(int(m_entries.size()));
    indexEntries();
}

// What each entry is, its date and its texts, in arrays beside the entries;
// then what a search of nothing shows, and the balance each period ended at.
void HistoryLedger::indexEntries()
{
    const size_t count = size_t(m_entries.size());
    m_entryTransaction.assign(count, nullptr);
    m_entryDay.assign(count, kNoDay);
    m_entryMonth.assign(count, kNoMonth);
    m_texts.clear();
    qsizetype bytes = 0;
    for (const PageSearchTexts &texts : m_searchTexts)
        bytes += texts.folded.size();
    m_texts.reserve(qsizetype(count), bytes);
    for (size_t entry = 0; entry < count; ++entry) {
        const LedgerEntry &e = m_entries.at(qsizetype(entry));
        if (e.kind == LedgerEntry::Kind::Transaction) {
            const RegisterTransaction &t = page(e.page).page.transactions.at(e.item);
            // Points into the stored page; every change to the pages rebuilds these arrays.
            m_entryTransaction[entry] = &t;
            if (t.date.isValid()) {
                m_entryDay[entry] = t.date.toJulianDay();
                m_entryMonth[entry] = periodKey(t.date, TotalsPeriod::Month);
            }
            // Search texts follow page index, so the entry's position goes through m_order.
            const PageSearchTexts &texts = m_searchTexts[size_t(m_order.at(e.page))];
            // For item 2, the description runs from ends[3] to ends[4] and the check number from
            // ends[4] to ends[5].
            const int start = e.item == 0 ? 0 : texts.ends.at(e.item * 2 - 1);
            const int middle = texts.ends.at(e.item * 2);
            const int end = texts.ends.at(e.item * 2 + 1);
            // Each entry adds exactly two texts: a transaction its description and check number,
            // any other entry its warning and its page's name.
            m_texts.addText(texts.folded.constData() + start, middle - start);
            m_texts.addText(texts.folded.constData() + middle, end - middle);
            continue;
        }
        // Warnings are few: their words are folded here.
        const QDate date = dateOf(int(entry));
        if (date.isValid())
            m_entryDay[entry] = date.toJulianDay();
        m_texts.addText(foldedText(warningText(int(entry)), kAccents));
        m_texts.addText(foldedText(page(e.page).page.name, kAccents));
    }

    m_byDate.clear();
    m_byDate.reserve(qsizetype(count));
    for (size_t entry = 0; entry < count; ++entry) {
        if (m_entryDay[entry] != kNoDay)
            m_byDate.append(int(entry));
    }
    // Pages follow their dates: mostly already in order.
    const auto byDay = [this](int a, int b) { return m_entryDay[size_t(a)] < m_entryDay[size_t(b)]; };
    // Sorted only when out of order; stable, so entries keep ledger order within a day.
    if (!std::is_sorted(m_byDate.cbegin(), m_byDate.cend(), byDay))
        std::stable_sort(m_byDate.begin(), m_byDate.end(), byDay);

    m_amounts.assign(m_entryTransaction);
    m_firstMonth = INT_MAX;
    m_lastMonth = INT_MIN;
    // With no dated transactions, the range stays inverted (INT_MAX above INT_MIN), and totals()
    // returns nothing.
    for (int month : m_entryMonth) {
        if (month != kNoMonth) {
            m_firstMonth = std::min(m_firstMonth, month);
            m_lastMonth = std::max(m_lastMonth, month);
        }
    }
    balanceEachDay();

    // The sums over all entries, made once for select to reuse when nothing is filtered; the list
    // of entries is dropped to save memory.
    m_everything = {};
    m_everything.entries.resize(qsizetype(count));
    std::iota(m_everything.entries.begin(), m_everything.entries.end(), 0);
    sum(m_everything.entries, m_everything);
    m_everything.entries = {};

    // The balance a period ended at is the page's own, from every
    // transaction of the period whatever a search shows: the balance of its
    // last transaction in the ledger's order. Written once for each run of
    // transactions of one month.
    m_monthClosing.clear();
    m_yearClosing.clear();
    int runMonth = kNoMonth;
    const RegisterTransaction *runLast = nullptr;
    // A run that comes back to a month, or any later month of the same year, overwrites the
    // earlier closing: the last run in ledger order wins.
    const auto closeRun = [&] {
        if (!runLast)
            return;
        m_monthClosing.insert(runMonth, runLast->balance);
        m_yearClosing.insert(yearOfMonth(runMonth), runLast->balance);
    };
    for (size_t entry = 0; entry < count; ++entry) {
        const int month = m_entryMonth[entry];
        // Ledger order follows pages, not strict dates, so one month can form several runs.
        if (month == kNoMonth)
            continue;
        if (month != runMonth)
            closeRun();
        runMonth = month;
        runLast = m_entryTransaction[entry];
    }
    closeRun();
}

void HistoryLedger::balanceEachDay()
{
    // Each page's opening: the jump from the page before, on its earliest
    // date; a page without a date passes its jump on to the next one.
    QVector<std::pair<qint64, Decimal>> jumps;
    Decimal jump;
    std::optional<Decimal> previousLast;
    for (int position = 0; position < pageCount(); ++position) {
        const PageTransactions &historyPage = page(position).page;
        // The page's jump is its starting balance less the previous page's last balance. If the
        // previous page ended at 100 and this one starts at 120, the jump is 20; the first page's
        // jump is its whole starting balance. A difference that cannot be computed counts as 0.
        const Decimal start = previousLast ? historyPage.startingBalance.minus(*previousLast).value_or(Decimal())
                                           : historyPage.startingBalance;
        jump = jump.plus(start).value_or(jump);
        previousLast = historyPage.lastBalance;
        const QDate first = historyPage.firstDate();
        // An undated page keeps its jump in jump, so the next dated page carries it.
        if (!first.isValid())
            continue;
        jumps.append({first.toJulianDay(), jump});
        jump = Decimal();
    }
    std::stable_sort(jumps.begin(), jumps.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    // Day by day in date order: the jumps up to the day, the day's
    // transactions, then the day's entries take the balance.
    m_entryDayBalance.assign(m_entryTransaction.size(), 0);
    const auto add = [](Decimal &sum, const Decimal &amount) { sum = sum.plus(amount).value_or(sum); };
    Decimal running;
    qsizetype nextJump = 0;
    for (qsizetype first = 0; first < m_byDate.size();) {
        const qint64 day = m_entryDay[size_t(m_byDate.at(first))];
        // Jumps on or before the day count before that day's transactions.
        for (; nextJump < jumps.size() && jumps.at(nextJump).first <= day; ++nextJump)
            add(running, jumps.at(nextJump).second);
        qsizetype end = first;
        for (; end < m_byDate.size() && m_entryDay[size_t(m_byDate.at(end))] == day; ++end) {
            if (const RegisterTransaction *t = m_entryTransaction[size_t(m_byDate.at(end))])
                add(running, t->change());
        }
        // With 100 carried over, a jump of 20 that day, and transactions of -30 and +5, every
        // entry of the day, warnings included, gets 95.
        const double balance = running.toDouble();
        for (; first < end; ++first)
            m_entryDayBalance[size_t(m_byDate.at(first))] = balance;
    }
}

QDate HistoryLedger::dateOf(int entry) const
{
    // The indexed day is the fast path; the page's rows are read only for entries without one.
    if (size_t(entry) < m_entryDay.size() && m_entryDay[size_t(entry)] != kNoDay)
        return QDate::fromJulianDay(m_entryDay[size_t(entry)]);
    const LedgerEntry &e = m_entries.at(entry);
    const PageTransactions &historyPage = page(e.page).page;
    if (e.kind == LedgerEntry::Kind::Transaction)
        return historyPage.transactions.at(e.item).date;
    // A problem on a transaction's row takes that transaction's date. Any other problem, including
    // one at row 0 or past the last transaction, and a chain break take the page's first date.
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
    // Chain breaks have no row, so row 0.
    return 0;
}

QString HistoryLedger::warningText(int entry) const
{
    const LedgerEntry &e = m_entries.at(entry);
    switch (e.kind) {
    case LedgerEntry::Kind::ChainBreak: {
        const ChainBreak &chainBreak = m_breaks.at(e.item);
        const Decimal difference = chainBreak.difference();
        // A plus sign is added only for a difference that is not negative; a negative one prints
        // its own minus.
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
    const auto known = m_pageByFile.constFind(filePath);
    if (known == m_pageByFile.cend())
        return -1;
    // The path gives the page index, a linear search of m_order gives its position, and that
    // page's entries are scanned. A row shared by a problem and a transaction returns the problem,
    // which comes first; row 0 can match the page's chain break.
    const int position = int(m_order.indexOf(*known));
    for (int entry = m_firstEntry.at(position); entry < m_firstEntry.at(position + 1); ++entry) {
        if (rowOf(entry) == row)
            return entry;
    }
    return -1;
}

QVector<int> HistoryLedger::entriesWithText(const QByteArray &folded) const
{
    // The same search again (a backspace), or one that holds an earlier one
    // (a letter typed): only what the earlier one found can match.
    if (folded.isEmpty())
        return m_texts.find(folded);
    // Up to kSearchesKept earlier searches are kept. An exact repeat returns its stored result.
    // Otherwise, the longest earlier search contained in this one limits where to look: after
    // "ca", "caf" is looked for only among what "ca" found. The oldest search drops when the list
    // is full, and the empty search is never stored.
    const Found *start = nullptr;
    for (auto found = m_found.crbegin(); found != m_found.crend(); ++found) {
        if (found->folded == folded)
            return found->entries;
        if (found->folded.size() < folded.size() && folded.contains(found->folded)
            && (!start || found->folded.size() > start->folded.size()))
            start = &*found;
    }
    Found found{folded, start ? m_texts.findAmong(folded, start->entries) : m_texts.find(folded)};
    if (m_found.size() >= kSearchesKept)
        m_found.removeFirst();
    m_found.append(found);
    return found.entries;
}

QVector<int> HistoryLedger::entriesWithAmount(const Decimal &amount) const
{
    // Without an exact amount index, every transaction's payment and deposit are compared one by
    // one.
    if (m_amounts.isExact())
        return m_amounts.entriesWith(amount);
    QVector<int> entries;
    for (size_t entry = 0; entry < m_entryTransaction.size(); ++entry) {
        const RegisterTransaction *t = m_entryTransaction[entry];
        if (t && ((t->payment && *t->payment == amount) || (t->deposit && *t->deposit == amount)))
            entries.append(int(entry));
    }
    return entries;
}

void HistoryLedger::sum(const QVector<int> &entries, HistorySelection &selection) const
{
    // Exact amounts are summed as 64-bit units. If either sum overflows, nothing is added and the
    // Decimal loop below does the whole sum instead.
    if (m_amounts.isExact()) {
        UnitSum out;
        UnitSum in;
        int transactions = 0;
        for (int entry : entries) {
            if (!m_entryTransaction[size_t(entry)])
                continue;
            ++transactions;
            out.add(m_amounts.paidOut(entry));
            in.add(m_amounts.paidIn(entry));
        }
        if (!out.overflowed && !in.overflowed) {
            selection.transactionCount += transactions;
            selection.warningCount += int(entries.size()) - transactions;
            selection.paidOut = m_amounts.toDecimal(out.units);
            selection.paidIn = m_amounts.toDecimal(in.units);
            return;
        }
    }
    for (int entry : entries) {
        const RegisterTransaction *t = m_entryTransaction[size_t(entry)];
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
}

HistorySelection HistoryLedger::select(const HistoryFilter &filter, const QVector<int> &order) const
{
    const QString text = filter.text.trimmed();
    const QByteArray folded = foldedText(text, kAccents);
    QVector<int> found = entriesWithText(folded);
    if (!folded.isEmpty()) {
        const AmountReading reading = readAmount(text);
        // Text that reads as an amount also finds transactions paying or depositing it: "12.50"
        // finds that amount as well as the text.
        if (reading.isReadable())
            found = unite(found, entriesWithAmount(reading.value));
    }
    if (filter.keep)
        found.erase(std::remove_if(found.begin(), found.end(), [&](int entry) { return !filter.keep(entry); }),
                    found.end());
    if (filter.from.isValid() || filter.to.isValid()) {
        // Any bound drops undated entries; a missing bound is an open end.
        const qint64 from = filter.from.isValid() ? filter.from.toJulianDay() : kNoDay + 1;
        const qint64 to = filter.to.isValid() ? filter.to.toJulianDay() : LLONG_MAX;
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](int entry) {
                                       const qint64 day = m_entryDay[size_t(entry)];
                                       return day == kNoDay || day < from || day > to;
                                   }),
                    found.end());
    }

    HistorySelection selection;
    // Found holds each entry once, so a full count means nothing was filtered out and the
    // precomputed sums apply.
    if (found.size() == m_entries.size()) {
        selection = m_everything; // the sums of everything, made once
    } else {
        sum(found, selection);
    }
    if (order.isEmpty()) {
        selection.entries = std::move(found);
        return selection;
    }
    // In the order asked for: every entry of it, kept if found.
    std::vector<bool> isFound(size_t(m_entries.size()), false);
    for (int entry : std::as_const(found))
        isFound[size_t(entry)] = true;
    selection.entries.reserve(found.size());
    for (int entry : order) {
        if (isFound[size_t(entry)])
            selection.entries.append(entry);
    }
    return selection;
}

QVector<PeriodTotal> HistoryLedger::totals(const HistorySelection &selection, TotalsPeriod period) const
{
    if (m_firstMonth > m_lastMonth)
        return {};
    const int low = periodKeyOfMonth(m_firstMonth, period);
    // Jan 2023 to Mar 2024 by month gives 15 periods; beyond kMostPeriodSlots, totals go through
    // the map instead.
    const qint64 periodCount = qint64(periodKeyOfMonth(m_lastMonth, period)) - low + 1;
    if (m_amounts.isExact() && periodCount <= kMostPeriodSlots) {
        if (std::optional<QVector<PeriodTotal>> exact = unitTotals(selection, period, low, int(periodCount)))
            return *exact;
    }
    const QHash<int, Decimal> &closing = period == TotalsPeriod::Year ? m_yearClosing : m_monthClosing;
    QMap<int, PeriodTotal> byPeriod;
    for (int entry : selection.entries) {
        const int month = m_entryMonth[size_t(entry)];
        if (month == kNoMonth)
            continue;
        const RegisterTransaction *t = m_entryTransaction[size_t(entry)];
        const int key = periodKeyOfMonth(month, period);
        auto at = byPeriod.find(key);
        if (at == byPeriod.end())
            at = byPeriod.insert(key, {periodStartOfMonth(month, period), {}, {}, closing.value(key)});
        // t is set here: only transactions have a month.
        if (t->payment)
            add(at->paidOut, *t->payment);
        if (t->deposit)
            add(at->paidIn, *t->deposit);
    }
    // QMap keeps its keys sorted, so periods come out in ascending order.
    return byPeriod.values();
}

// The totals as whole units in one slot per period between the first date
// and the last: no look-up per transaction. Nothing when a sum outgrows 64 bits.
std::optional<QVector<PeriodTotal>> HistoryLedger::unitTotals(const HistorySelection &selection, TotalsPeriod period,
                                                              int firstKey, int periodCount) const
{
    struct Slot {
        UnitSum out;
        UnitSum in;
        bool used = false;
        int month = 0;
    };
    std::vector<Slot> periods(static_cast<size_t>(periodCount));
    for (int entry : selection.entries) {
        const int month = m_entryMonth[size_t(entry)];
        if (month == kNoMonth)
            continue;
        // Slots run from the first period to the last: index = key - firstKey.
        Slot &slot = periods[size_t(periodKeyOfMonth(month, period) - firstKey)];
        slot.used = true;
        // Any month of the period will do: for a year, only the year of the start is used.
        slot.month = month;
        slot.out.add(m_amounts.paidOut(entry));
        slot.in.add(m_amounts.paidIn(entry));
    }
    const QHash<int, Decimal> &closing = period == TotalsPeriod::Year ? m_yearClosing : m_monthClosing;
    QVector<PeriodTotal> totals;
    for (size_t i = 0; i < periods.size(); ++i) {
        const Slot &slot = periods[i];
        if (!slot.used)
            continue;
        // One overflowing period abandons the whole table, so totals() falls back to Decimal sums.
        if (slot.out.overflowed || slot.in.overflowed)
            return std::nullopt;
        totals.append({periodStartOfMonth(slot.month, period), m_amounts.toDecimal(slot.out.units),
                       m_amounts.toDecimal(slot.in.units), closing.value(firstKey + int(i))});
    }
    return totals;
}

QVector<PageTransactions> HistoryLedger::shownPages(const HistorySelection &selection) const
{
    QVector<int> entries = selection.entries;
    // Sorting groups entries by position, so pages come out in ledger order with their rows in
    // order.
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
        // A page showing only some of its transactions is marked incomplete, and its balances are
        // hidden, since each one also counts the rows left out.
        if (pages.at(i).transactions.size() == wholeCounts.at(i))
            continue;
        pages[i].complete = false;
        for (RegisterTransaction &t : pages[i].transactions)
            t.balanceShown = false;
    }
    return pages;
}

} // namespace quillane
