#include "pages/PageTransactions.h"

namespace quillane {

Decimal RegisterTransaction::change() const
{
    const Decimal in = deposit.value_or(Decimal());
    const Decimal out = payment.value_or(Decimal());
    // The page reader keeps only rows whose difference fits.
    return in.minus(out).value_or(Decimal());
}

QString PageProblem::text() const
{
    if (row <= 0)
        return QStringLiteral("%1: %2").arg(page, message);
    return QStringLiteral("%1, row %2: %3").arg(page).arg(row).arg(message);
}

} // namespace quillane
