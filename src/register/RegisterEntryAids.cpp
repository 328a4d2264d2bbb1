/*
 * Puts the register page's entry aids into rules that act on field texts alone, through
 * RegisterTexts, so they run without any widget. The sign rules set or empty a balance or sign.
 * The date rules enter today or the date of the row above. The carry rules find the page's last
 * shown balance and write it into the starting balance and the label captions. All writes except
 * date entry go through RegisterArithmetic::update, so a field that already holds the text is left
 * untouched.
 */
#include "register/RegisterEntryAids.h"

#include "common/AmountReading.h"
#include "common/Clock.h"
#include "register/RegisterArithmetic.h"
#include "fieldfile/RegisterGrid.h"
#include "pages/DateReading.h"
#include "register/RegisterRecalculation.h"
#include "register/RegisterTexts.h"

#include <QLocale>

namespace quillane {
namespace {
using Column = RegisterGrid::Column;
// Row 1's field numbers, worked out once because the row 1 rules use them on every key and
// double-click.
const int kFirstSignField = RegisterGrid::field(1, Column::Sign);
const int kFirstDepositField = RegisterGrid::field(1, Column::Deposit);
const int kFirstBalanceField = RegisterGrid::field(1, Column::Balance);

// A row counts as having an amount when its payment or deposit text is not blank. signClicked then
// leaves that row's balance to the recalculation.
bool hasAmount(const RegisterTexts &page, int row)
{
    return !readAmount(page.text(RegisterGrid::field(row, Column::Payment))).isBlank()
        || !readAmount(page.text(RegisterGrid::field(row, Column::Deposit))).isBlank();
}

// Blank counts as 0; nullopt for a text that is no amount.
std::optional<Decimal> amountOrZero(const QString &text)
{
    const AmountReading reading = readAmount(text);
    if (reading.isUnreadable())
        return std::nullopt;
    return reading.value;
}
} // namespace

void RegisterEntryAids::signClicked(RegisterTexts &page, int row)
{
    if (hasAmount(page, row))
        return;
    const QString sign = page.text(RegisterGrid::field(row, Column::Sign));
    if (sign != RegisterArithmetic::kDepositSign && sign != RegisterArithmetic::kPaymentSign)
        return;
    // When balanceBefore yields no value, the balance field keeps whatever it shows.
    if (const std::optional<Decimal> previous = RegisterRecalculation::balanceBefore(page, row))
        RegisterArithmetic::update(
            page, RegisterGrid::field(row, Column::Balance), RegisterRecalculation::balanceText(*previous));
}

void RegisterEntryAids::firstSignKeyPressed(RegisterTexts &page)
{
    if (page.text(kFirstSignField) != RegisterArithmetic::kDepositSign)
        return;
    const std::optional<Decimal> start = amountOrZero(page.text(RegisterGrid::kStartingBalanceField));
    const std::optional<Decimal> deposit = amountOrZero(page.text(kFirstDepositField));
    // Example: starting balance "100.00" and an empty deposit give 100 + 0 = 100, written through
    // balanceText. If either text does not read as an amount, nothing is written.
    const std::optional<Decimal> balance = start && deposit ? start->plus(*deposit) : std::nullopt;
    if (balance)
        RegisterArithmetic::update(page, kFirstBalanceField, RegisterRecalculation::balanceText(*balance));
}

void RegisterEntryAids::firstSignDoubleClicked(RegisterTexts &page)
{
    // update skips the write when the sign is already empty, so an empty field reports no change.
    RegisterArithmetic::update(page, kFirstSignField, QString());
}

QString RegisterEntryAids::numericDateFormat(const QLocale &locale)
{
    // Qualified with the namespace because an unqualified call inside the class would find this
    // member and call itself.
    return quillane::numericDateFormat(locale); // the form the pages are read back in
}

QString RegisterEntryAids::dateText(QDate date, const QLocale &locale, const TextFits &fits)
{
    const QString own = locale.toString(date, QLocale::ShortFormat);
    // The short format is tried first. The numeric form is used only when the fits check rejects
    // the short one.
    return fits(own) ? own : locale.toString(date, numericDateFormat(locale));
}

void RegisterEntryAids::dateClicked(RegisterTexts &page, int row, const TextFits &fits)
{
    const int field = RegisterGrid::field(row, Column::Date);
    const QString date = dateText(today(), QLocale(), fits);
    // enterText is used rather than setText so the field's undo can bring back the old date. The
    // comparison adds no entry when the field already shows today.
    if (page.text(field) != date)
        page.enterText(field, date);
}

std::optional<int> RegisterEntryAids::dateDoubleClicked(RegisterTexts &page, int row)
{
    // Row 1 has no row above it to copy from.
    if (row < 2)
        return std::nullopt;
    const int field = RegisterGrid::field(row, Column::Date);
    const QString above = page.text(RegisterGrid::field(row - 1, Column::Date));
    if (page.text(field) != above)
        page.enterText(field, above);
    // The Description field is returned even when the date was already the same, so the focus
    // still moves on.
    return RegisterGrid::field(row, Column::Description);
}

QString RegisterEntryAids::lastShownBalance(const RegisterTexts &page)
{
    // Walks from the bottom row upwards and stops at the first balance that is not whitespace
    // alone. It returns that text untrimmed. Example: rows 1 to 5 show balances and the rest are
    // blank, so row 5's balance is returned.
    for (int row = RegisterGrid::kRowCount; row >= 1; --row) {
        const QString balance = page.text(RegisterGrid::field(row, Column::Balance));
        if (!balance.trimmed().isEmpty())
            return balance;
    }
    // The starting balance may itself be empty; callers treat an empty result as nothing to carry.
    return page.text(RegisterGrid::kStartingBalanceField);
}

void RegisterEntryAids::carryLastBalance(RegisterTexts &page, CarryState &state, const QString &lastBalance)
{
    state.label2 = lastBalance;
    // On the non-empty path Label3 keeps its caption. On the empty path the starting balance is
    // not written.
    if (!state.label2.isEmpty()) {
        state.label1 = kLastBalanceCaption;
        RegisterArithmetic::update(page, RegisterGrid::kStartingBalanceField, state.label2);
    } else {
        state.label1.clear();
        state.label3.clear();
    }
}

void RegisterEntryAids::carriedBalanceClicked(RegisterTexts &page, const CarryState &state)
{
    // An empty Label2 empties the starting balance.
    RegisterArithmetic::update(page, RegisterGrid::kStartingBalanceField, state.label2);
}

} // namespace quillane
