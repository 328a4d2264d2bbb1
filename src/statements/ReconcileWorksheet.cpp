/*
 * Builds the reconciliation worksheet from a MatchResult. Register-only rows become deposits in
 * transit or outstanding payments, which adjust the closing balance before it is compared with the
 * register balance. When the two differ, hints look for a likely cause among unmatched bookings,
 * unmatched rows and matched pairs. registerBalanceAt supplies the register balance given to
 * compute, and hintText turns a hint into a sentence using the same index lists.
 */
#include "statements/ReconcileWorksheet.h"

#include "pages/PageTransactions.h"

namespace quillane {
namespace {

// On a failed plus or minus, the first operand is kept.
Decimal sum(Decimal a, Decimal b)
{
    return a.plus(b).value_or(a);
}

Decimal difference(Decimal a, Decimal b)
{
    return a.minus(b).value_or(a);
}

// "86.42" and "86.24": the same digits with one neighbouring pair swapped.
bool digitsSwapped(Decimal a, Decimal b)
{
    // Both amounts are written with two places and must have equal length. Only swaps of two
    // neighbouring digits are tried, so a swap across the decimal point or with the minus sign
    // never matches.
    if (a.isNegative() != b.isNegative())
        return false;
    QString first = a.toString(2);
    const QString second = b.toString(2);
    if (first.size() != second.size() || first == second)
        return false;
    for (int i = 0; i + 1 < first.size(); ++i) {
        if (!first.at(i).isDigit() || !first.at(i + 1).isDigit())
            continue;
        QString swapped = first;
        std::swap(swapped[i], swapped[i + 1]);
        if (swapped == second)
            return true;
    }
    return false;
}

QString describeBooking(const StatementTransaction &booking)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(booking.date.toString(Qt::ISODate), booking.amount.toString(2), booking.payee);
}

QString describeEntry(const RegisterEntry &entry)
{
    return QStringLiteral("%1 row %2 (%3, %4)")
        .arg(entry.pageFile)
        .arg(entry.row)
        .arg(entry.date.toString(Qt::ISODate), entry.amount.toString(2));
}

} // namespace

Worksheet ReconcileWorksheet::compute(Decimal closingBalance, Decimal registerBalance, const MatchResult &result,
                                      const QVector<StatementTransaction> &bookings,
                                      const QVector<RegisterEntry> &entries)
{
    Worksheet sheet;
    sheet.closingBalance = closingBalance;
    sheet.registerBalance = registerBalance;
    // Zero rows count in neither total. Payments are summed as positive numbers: a row of -50.00
    // adds 50.00 to outstandingPayments.
    for (int entry : result.registerOnly) {
        const Decimal amount = entries.at(entry).amount;
        if (amount.isNegative()) {
            sheet.outstandingPayments = difference(sheet.outstandingPayments, amount);
            ++sheet.outstandingPaymentsCount;
        } else if (!amount.isZero()) {
            sheet.depositsInTransit = sum(sheet.depositsInTransit, amount);
            ++sheet.depositsInTransitCount;
        }
    }
    // Example: a closing balance of 1000.00, deposits of 200.00 and payments of 50.00 give
    // 1150.00; against a register of 1140.00, the difference is 10.00.
    sheet.adjustedBankBalance
        = difference(sum(closingBalance, sheet.depositsInTransit), sheet.outstandingPayments);
    sheet.difference = difference(sheet.adjustedBankBalance, registerBalance);
    if (sheet.balances())
        return sheet;

    // A bank-only booking equal to the difference, such as 10.00 of interest the register lacks,
    // explains it alone.
    for (int booking : result.bankOnly)
        if (bookings.at(booking).amount == sheet.difference)
            sheet.hints.append({WorksheetHint::Kind::BankOnlyEqualsDifference, booking, -1});
    for (int booking : result.bankOnly) {
        const StatementTransaction &b = bookings.at(booking);
        for (int entry : result.registerOnly) {
            const RegisterEntry &e = entries.at(entry);
            // Only a bank-only booking and a register-only row within kCheckDaysAfter days of each
            // other, either way, are compared.
            const bool near = b.date.isValid() && e.date.isValid()
                && qAbs(e.date.daysTo(b.date)) <= StatementMatching::kCheckDaysAfter;
            if (!near)
                continue;
            if (digitsSwapped(e.amount, b.amount))
                sheet.hints.append({WorksheetHint::Kind::DigitsSwapped, booking, entry});
            else if (!e.amount.isZero() && e.amount.negated() && *e.amount.negated() == b.amount)
                sheet.hints.append({WorksheetHint::Kind::SignWrong, booking, entry});
        }
    }
    for (const MatchedPair &pair : result.matched)
        if (bookings.at(pair.statement).amount != entries.at(pair.entry).amount)
            sheet.hints.append({WorksheetHint::Kind::MatchedAmountsDiffer, pair.statement, pair.entry});
    // This hint is added only when nothing else was found and the difference in cents divides by
    // 9; for example, 86.42 against 86.24 leaves 0.18, which is 18 cents.
    if (sheet.hints.isEmpty() && sheet.difference.rescaled(2) && sheet.difference.rescaled(2)->units() % 9 == 0)
        sheet.hints.append({WorksheetHint::Kind::NineCents, -1, -1});
    return sheet;
}

Decimal ReconcileWorksheet::registerBalanceAt(const QVector<PageTransactions> &pages, QDate day)
{
    Decimal balance;
    Decimal pendingJump; // of pages without a dated row: it goes with the next
    std::optional<Decimal> previousLast;
    bool opened = false; // the first page's starting balance holds from the start
    for (const PageTransactions &page : pages) {
        QDate earliest;
        for (const RegisterTransaction &transaction : page.transactions)
            if (transaction.date.isValid() && (!earliest.isValid() || transaction.date < earliest))
                earliest = transaction.date;
        // The jump is the page's start minus where the page before ended. The first page has no
        // page before it, so its whole starting balance is the jump.
        pendingJump = sum(pendingJump, difference(page.startingBalance, previousLast.value_or(Decimal())));
        previousLast = page.lastBalance;
        // A page with no dated row adds only its jump, which waits for the next page that has a
        // dated row.
        if (!earliest.isValid())
            continue;
        // Jumps are taken with the first dated page, and after that only with a page whose
        // earliest row is on or before the day. A later page that starts 10.00 above the last one
        // but begins after the day leaves that 10.00 out.
        if (!opened || earliest <= day) {
            balance = sum(balance, pendingJump);
            pendingJump = Decimal();
            opened = true;
        }
        // Rows dated after the day, and rows without a date, change nothing.
        for (const RegisterTransaction &transaction : page.transactions)
            if (transaction.date.isValid() && transaction.date <= day)
                balance = sum(balance, transaction.change());
    }
    return balance;
}

QString ReconcileWorksheet::hintText(const WorksheetHint &hint, const QVector<StatementTransaction> &bookings,
                                     const QVector<RegisterEntry> &entries)
{
    switch (hint.kind) {
    case WorksheetHint::Kind::BankOnlyEqualsDifference:
        return QStringLiteral("The bank booked %1, which the register lacks: that is the whole difference.")
            .arg(describeBooking(bookings.at(hint.booking)));
    case WorksheetHint::Kind::DigitsSwapped:
        return QStringLiteral("%1 may be the bank's %2 with two digits swapped.")
            .arg(describeEntry(entries.at(hint.entry)), describeBooking(bookings.at(hint.booking)));
    case WorksheetHint::Kind::SignWrong:
        return QStringLiteral("%1 may be the bank's %2 with its sign turned (a payment typed as a deposit, or the "
                              "other way round).")
            .arg(describeEntry(entries.at(hint.entry)), describeBooking(bookings.at(hint.booking)));
    case WorksheetHint::Kind::MatchedAmountsDiffer:
        return QStringLiteral("%1 is matched to the bank's %2, whose amount differs.")
            .arg(describeEntry(entries.at(hint.entry)), describeBooking(bookings.at(hint.booking)));
    case WorksheetHint::Kind::NineCents:
        return QStringLiteral("The difference divides by 9 cents: two digits may be swapped in an amount.");
    }
    // Reached only for a kind the switch does not name.
    return {};
}

} // namespace quillane
