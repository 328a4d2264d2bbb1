/*
 * Finds the rows a carried balance would drop: the last row with a balance is the carried one, and
 * every later row holding a payment or deposit is left out. The gap is reported only when an
 * unreadable amount among those rows, or an unreadable starting balance with no balance carried,
 * explains it.
 */
#include "register/CarryGap.h"

#include "common/AmountReading.h"
#include "fieldfile/RegisterGrid.h"
#include "register/RegisterTexts.h"

namespace quillane {
namespace {

using Column = RegisterGrid::Column;

AmountReading amountIn(const RegisterTexts &page, int row, Column column)
{
    return readAmount(page.text(RegisterGrid::field(row, column)));
}

} // namespace

std::optional<CarryGap> CarryGap::find(const RegisterTexts &page)
{
    CarryGap gap;
    // Scans upward from the last row and stops at the first nonblank balance, so carriedRow stays
    // 0 when no row has one.
    for (int row = RegisterGrid::kRowCount; row >= 1 && gap.carriedRow == 0; --row)
        if (!page.text(RegisterGrid::field(row, Column::Balance)).trimmed().isEmpty())
            gap.carriedRow = row;

    bool unreadableFound = false;
    for (int row = gap.carriedRow + 1; row <= RegisterGrid::kRowCount; ++row) {
        const AmountReading payment = amountIn(page, row, Column::Payment);
        const AmountReading deposit = amountIn(page, row, Column::Deposit);
        if (payment.isBlank() && deposit.isBlank())
            continue;
        if (gap.firstLeftOut == 0)
            gap.firstLeftOut = row;
        gap.lastLeftOut = row;
        if (!unreadableFound && (payment.isUnreadable() || deposit.isUnreadable())) {
            unreadableFound = true;
            gap.unreadableRow = row;
        }
    }
    // Only an amount that cannot be read (the starting balance being one)
    // leaves rows out unseen; a balance typed by hand is the user's own word.
    const bool startUnreadable = gap.carriedRow == 0
        && readAmount(page.text(RegisterGrid::kStartingBalanceField)).isUnreadable();
    // Example: carried row 3 and amounts on rows 5 and 7, with row 7 unreadable, give first 5,
    // last 7 and unreadable 7.
    if (gap.firstLeftOut == 0 || (!unreadableFound && !startUnreadable))
        return std::nullopt;
    return gap;
}

} // namespace quillane
