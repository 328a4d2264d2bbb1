/*
 * Gives every booking a bank id that is unique within the statement, then fills a missing
 * statement period from the bookings' dates. The statement is changed in place, and readers call
 * this as their last step.
 */
#include "statements/StatementAssembly.h"

#include <QHash>

#include <algorithm>

namespace quillane {

void completeStatement(Statement &statement)
{
    QHash<QString, int> seen;
    // A booking without an id is keyed on its ISO date, its amount to two places and its check
    // number. The text is trimmed, so an empty check number leaves no trailing space.
    for (StatementTransaction &transaction : statement.transactions) {
        // Two equal bookings (two coffees on one day) stay two: the second gets "#2".
        const QString key = transaction.bankId.isEmpty()
            ? QStringLiteral("%1 %2 %3")
                  .arg(transaction.date.toString(Qt::ISODate), transaction.amount.toString(2), transaction.checkNumber)
                  .trimmed()
            : transaction.bankId;
        // The count is per key in file order, so only repeats get a suffix. Three bookings with
        // one key come out as "K", "K #2" and "K #3".
        const int occurrence = ++seen[key];
        transaction.bankId = occurrence == 1 ? key : QStringLiteral("%1 #%2").arg(key).arg(occurrence);
    }
    if (statement.transactions.isEmpty())
        return;
    // Only the period ends the file left unset are filled in. An empty statement keeps whatever
    // period it had.
    const auto [first, last] = std::minmax_element(
        statement.transactions.cbegin(), statement.transactions.cend(),
        [](const StatementTransaction &a, const StatementTransaction &b) { return a.date < b.date; });
    if (!statement.firstDate.isValid())
        statement.firstDate = first->date;
    if (!statement.lastDate.isValid())
        statement.lastDate = last->date;
}

} // namespace quillane
