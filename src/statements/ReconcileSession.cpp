/*
 * Holds one reconciliation in progress. It keeps the statement's bookings, the register entries,
 * and a MatchResult of matched pairs, bank-only bookings, register-only entries and ambiguous
 * bookings, all by index. The constructor runs StatementMatching and takes the register balance at
 * the statement's last date. Each user step then changes the entries, the match lists and the sum
 * of added amounts. Before each step, remember() pushes a snapshot of those three onto the undo
 * stack and clears redo.
 */
#include "statements/ReconcileSession.h"

#include <algorithm>

namespace quillane {
namespace {

// When plus gives no value, the first operand comes back unchanged.
Decimal sum(Decimal a, Decimal b)
{
    return a.plus(b).value_or(a);
}

// Keeps bankOnly and registerOnly ascending: inserting 6 into 2, 5, 9 gives 2, 5, 6, 9.
void insertSorted(QVector<int> &list, int value)
{
    list.insert(std::lower_bound(list.begin(), list.end(), value), value);
}

} // namespace

// m_bookings and m_closing are read from m_statement in this list, which relies on m_statement
// being declared before them.
ReconcileSession::ReconcileSession(QString statementFile, Statement statement, FolderRegister folder)
    : m_statementFile(std::move(statementFile))
    , m_statement(std::move(statement))
    , m_bookings(m_statement.transactions.begin(), m_statement.transactions.end())
    , m_pages(std::move(folder.pages))
    , m_entries(std::move(folder.entries))
    , m_closing(m_statement.closingBalance)
    , m_lastAccountId(folder.lastAccountId())
    , m_skippedPages(std::move(folder.skipped))
{
    m_result = StatementMatching::match(m_bookings, m_entries, folder.marks.seenIds(), m_statement.lastDate);
    m_registerBalance = ReconcileWorksheet::registerBalanceAt(m_pages, m_statement.lastDate);
}

ReconcileSession::ReconcileSession(QString statementFile, Statement statement, QVector<PageTransactions> pages,
                                   const QVector<Reconciliation> &earlier)
    : ReconcileSession(std::move(statementFile), std::move(statement), FolderRegister::of(std::move(pages), earlier))
{
}

bool ReconcileSession::accountDiffers() const
{
    // True only when both ids are known and differ; an unnamed account on either side never
    // counts.
    return !m_lastAccountId.isEmpty() && !m_statement.accountId.isEmpty() && m_lastAccountId != m_statement.accountId;
}

Decimal ReconcileSession::registerBalance() const
{
    // The pages' balance at the statement's end plus every booking added to the register in this
    // session.
    return sum(m_registerBalance, m_added);
}

std::optional<Worksheet> ReconcileSession::worksheet() const
{
    if (!m_closing)
        return std::nullopt;
    return ReconcileWorksheet::compute(*m_closing, registerBalance(), m_result, m_bookings, m_entries);
}

QString ReconcileSession::hintText(const WorksheetHint &hint) const
{
    return ReconcileWorksheet::hintText(hint, m_bookings, m_entries);
}

int ReconcileSession::pairOf(int booking) const
{
    for (int k = 0; k < m_result.matched.size(); ++k)
        if (m_result.matched.at(k).statement == booking)
            return k;
    return -1;
}

bool ReconcileSession::matchByHand(int booking, int entry)
{
    if (booking < 0 || booking >= m_bookings.size() || entry < 0 || entry >= m_entries.size())
        return false;
    // The booking must still be open (bank-only or ambiguous). The entry must be neither
    // reconciled earlier nor already paired, but it need not be register-only, so a row dated
    // after the statement's end can be paired.
    const bool bookingOpen = m_result.bankOnly.contains(booking)
        || std::any_of(m_result.ambiguous.cbegin(), m_result.ambiguous.cend(),
                       [booking](const AmbiguousMatch &a) { return a.statement == booking; });
    const bool entryTaken = m_entries.at(entry).reconciled
        || std::any_of(m_result.matched.cbegin(), m_result.matched.cend(),
                       [entry](const MatchedPair &pair) { return pair.entry == entry; });
    if (!bookingOpen || entryTaken)
        return false;
    remember(-1);
    leaveListsOf(booking, entry);
    m_result.matched.append({booking, entry, MatchReason::ByHand});
    return true;
}

void ReconcileSession::leaveListsOf(int booking, int entry)
{
    // A booking may sit in several ambiguous records; every one of them is removed.
    m_result.bankOnly.removeAll(booking);
    m_result.registerOnly.removeAll(entry);
    m_result.ambiguous.erase(std::remove_if(m_result.ambiguous.begin(), m_result.ambiguous.end(),
                                            [booking](const AmbiguousMatch &a) { return a.statement == booking; }),
                             m_result.ambiguous.end());
}

bool ReconcileSession::unmatch(int booking)
{
    const int pair = pairOf(booking);
    if (pair < 0)
        return false;
    remember(-1);
    const int entry = m_result.matched.at(pair).entry;
    m_result.matched.removeAt(pair);
    insertSorted(m_result.bankOnly, booking);
    const QDate date = m_entries.at(entry).date;
    // The entry returns to register-only only with a valid date not after the statement's last
    // date, or with any valid date when the statement has none.
    if (date.isValid() && (!m_statement.lastDate.isValid() || date <= m_statement.lastDate))
        insertSorted(m_result.registerOnly, entry);
    return true;
}

bool ReconcileSession::addedToRegister(int booking, const QString &pageFile, int row)
{
    if (!m_result.bankOnly.contains(booking))
        return false;
    // Tagging the step with the booking lets undo report wasAdd. The new entry is appended, so no
    // earlier index moves.
    remember(booking);
    const StatementTransaction &added = m_bookings.at(booking);
    m_entries.append({pageFile, row, added.date, added.amount, added.checkNumber, added.payee, false});
    m_result.bankOnly.removeAll(booking);
    m_result.matched.append({booking, int(m_entries.size() - 1), MatchReason::ByHand});
    m_added = sum(m_added, added.amount);
    return true;
}

void ReconcileSession::pageRenamed(const QString &from, const QString &to)
{
    const auto rename = [&](QVector<RegisterEntry> &entries) {
        for (RegisterEntry &entry : entries)
            if (entry.pageFile == from)
                entry.pageFile = to;
    };
    rename(m_entries);
    // Snapshots are renamed as well, or undo and redo would bring back the old file name.
    for (QVector<State> *steps : {&m_undo, &m_redo})
        for (State &step : *steps)
            rename(step.entries);
}

bool ReconcileSession::addRemoved(int booking)
{
    // When the add being taken back is the newest step, undoing it restores the state before it
    // exactly and leaves it redoable.
    if (!m_undo.isEmpty() && m_undo.last().addedBooking == booking) {
        undo();
        return true;
    }
    const int pair = pairOf(booking);
    if (pair < 0)
        return false;
    // An older add: its row leaves every list; later steps stay.
    remember(-1);
    // The entry stays in m_entries so every other index remains valid, and its amount is taken off
    // m_added.
    m_result.matched.removeAt(pair);
    insertSorted(m_result.bankOnly, booking);
    m_added = m_added.minus(m_bookings.at(booking).amount).value_or(m_added);
    return true;
}

ReconcileSession::State ReconcileSession::state() const
{
    // A snapshot leaves out the bookings and the closing balance, so setClosingBalance is never
    // undone.
    return {m_entries, m_result, m_added, -1};
}

void ReconcileSession::restore(const State &state)
{
    m_entries = state.entries;
    m_result = state.result;
    m_added = state.added;
}

void ReconcileSession::remember(int addedBooking)
{
    State before = state();
    before.addedBooking = addedBooking;
    m_undo.append(std::move(before));
    m_redo.clear();
}

ReconcileSession::Step ReconcileSession::undo()
{
    if (m_undo.isEmpty())
        return {};
    const State before = m_undo.takeLast();
    // The current state goes onto redo with the same booking tag, so redoing it reports the same
    // add.
    State now = state();
    now.addedBooking = before.addedBooking;
    m_redo.append(std::move(now));
    restore(before);
    return {true, before.addedBooking, before.addedBooking >= 0};
}

ReconcileSession::Step ReconcileSession::redo()
{
    if (m_redo.isEmpty())
        return {};
    const State after = m_redo.takeLast();
    State now = state();
    now.addedBooking = after.addedBooking;
    m_undo.append(std::move(now));
    restore(after);
    return {true, after.addedBooking, after.addedBooking >= 0};
}

Reconciliation ReconcileSession::reconciliation(QDate finished) const
{
    // Without a known closing balance, the record carries a default Decimal.
    return ReconciliationRecord::fromMatch(m_statementFile, m_statement, m_closing.value_or(Decimal()), m_result,
                                           m_entries, finished);
}

} // namespace quillane
