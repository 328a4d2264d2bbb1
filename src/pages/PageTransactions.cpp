/*
 * Works out values derived from page records: what a row does to the balance, the date span of a
 * page's transactions, and the printable line of a problem.
 */
#include "pages/PageTransactions.h"

namespace quillane {

Decimal RegisterTransaction::change() const
{
    // A blank cell counts as zero.
    const Decimal in = deposit.value_or(Decimal());
    const Decimal out = payment.value_or(Decimal());
    // The page reader keeps only rows whose difference fits.
    return in.minus(out).value_or(Decimal());
}

QDate PageTransactions::firstDate() const
{
    QDate earliest;
    // Every row is scanned, since a late entry can stand anywhere on the page.
    for (const RegisterTransaction &transaction : transactions)
        if (!earliest.isValid() || transaction.date < earliest)
            earliest = transaction.date;
    return earliest;
}

QDate PageTransactions::lastDate() const
{
    QDate latest;
    for (const RegisterTransaction &transaction : transactions)
        if (!latest.isValid() || transaction.date > latest)
            latest = transaction.date;
    return latest;
}

QString PageProblem::text() const
{
    // Row 0 or below means the page as a whole, so no row part is printed.
    if (row <= 0)
        return QStringLiteral("%1: %2").arg(page, message);
    return QStringLiteral("%1, row %2: %3").arg(page).arg(row).arg(message);
}

} // namespace quillane
