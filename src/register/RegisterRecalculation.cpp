/*
 * Rebuilds every row's sign and balance from the amounts on the page. Each text is read into an
 * AmountReading that is blank, readable or unreadable, and the walk carries an optional Decimal as
 * the chain. Every write goes through write(), which records the text in m_written, and wrote()
 * counts a field as the recalculation's only while the page still shows that same text. Marks are
 * rebuilt from scratch on each pass. balanceBefore reads the balances already on the page instead
 * of recomputing them.
 */
#include "register/RegisterRecalculation.h"

#include "common/AmountReading.h"
#include "register/RegisterArithmetic.h"
#include "fieldfile/RegisterGrid.h"
#include "register/RegisterTexts.h"

namespace quillane {
namespace {

using Column = RegisterGrid::Column;
using Balance = std::optional<Decimal>;

// The mark text for an unreadable amount, filled in with the reading's own reason.
QString notCounted(const AmountReading &reading)
{
    return QString::fromLatin1(fieldmarktexts::kNotCounted).arg(reading.reason);
}

// A balance field's text as the chain reads it: blank means "not there".
AmountReading readBalance(const RegisterTexts &page, int field)
{
    return readAmount(page.text(field));
}

// Only a readable reading gives a value; a blank or unreadable one gives nullopt.
Balance valueOf(const AmountReading &reading)
{
    return reading.isReadable() ? Balance(reading.value) : std::nullopt;
}

// The starting balance: an empty one is 0.
Balance startingBalance(const RegisterTexts &page, FieldMarks *marks)
{
    // balanceBefore passes no marks, so only recalculate marks an unreadable starting balance.
    const AmountReading start = readBalance(page, RegisterGrid::kStartingBalanceField);
    if (start.isUnreadable() && marks)
        marks->insert(
            RegisterGrid::kStartingBalanceField, { FieldMark::Kind::Unreadable, notCounted(start) });
    return start.isBlank() ? Balance(Decimal()) : valueOf(start);
}

// readable() is also true when either amount is blank; it is false only when one cannot be read.
struct RowAmounts {
    AmountReading payment;
    AmountReading deposit;

    bool none() const { return payment.isBlank() && deposit.isBlank(); }
    bool readable() const { return !payment.isUnreadable() && !deposit.isUnreadable(); }
    bool both() const { return payment.isReadable() && deposit.isReadable(); }
};

RowAmounts amountsOf(const RegisterTexts &page, int row)
{
    return { readAmount(page.text(RegisterGrid::field(row, Column::Payment))),
        readAmount(page.text(RegisterGrid::field(row, Column::Deposit))) };
}

// previous + deposit - payment; nullopt when it does not fit.
Balance balanceOf(Decimal previous, const RowAmounts &amounts)
{
    // plus and minus each return nullopt when the result does not fit. A failure at either step
    // breaks the chain. For example, previous 100, deposit 25.50 and payment 10 give 115.50.
    const Balance withDeposit = previous.plus(amounts.deposit.value);
    return withDeposit ? withDeposit->minus(amounts.payment.value) : std::nullopt;
}

QString signOf(const RowAmounts &amounts)
{
    // A row with only a deposit gets the deposit sign, and a row with only a payment gets the
    // payment sign. When both are present they are compared, and a tie, such as 10 against 10,
    // gets the deposit sign.
    if (amounts.payment.isBlank())
        return RegisterArithmetic::kDepositSign;
    if (amounts.deposit.isBlank())
        return RegisterArithmetic::kPaymentSign;
    return amounts.deposit.value.compare(amounts.payment.value) >= 0 ? RegisterArithmetic::kDepositSign
                                                                     : RegisterArithmetic::kPaymentSign;
}

void markAmounts(FieldMarks &marks, int row, const RowAmounts &amounts)
{
    const int fields[]
        = { RegisterGrid::field(row, Column::Payment), RegisterGrid::field(row, Column::Deposit) };
    const AmountReading *readings[] = { &amounts.payment, &amounts.deposit };
    for (int i = 0; i < 2; ++i) {
        const AmountReading &reading = *readings[i];
        // An unreadable field gets only the Unreadable mark. The unusual checks apply only to
        // fields that were read.
        if (reading.isUnreadable()) {
            marks.insert(fields[i], { FieldMark::Kind::Unreadable, notCounted(reading) });
            continue;
        }
        QStringList unusual;
        if (reading.isReadable() && reading.value.isNegative())
            unusual << QString::fromLatin1(fieldmarktexts::kNegativeAmount);
        // When both amounts are readable, both fields get the two-amounts note. Any notes on one
        // field are joined by newlines into a single Unusual mark.
        if (amounts.both())
            unusual << QString::fromLatin1(fieldmarktexts::kTwoAmounts);
        if (!unusual.isEmpty())
            marks.insert(fields[i], { FieldMark::Kind::Unusual, unusual.join(QLatin1Char('\n')) });
    }
}

} // namespace

void RegisterRecalculation::recalculate(RegisterTexts &page)
{
    // Marks belong to the last pass only, so each pass starts with an empty set.
    m_marks.clear();
    Balance chain = startingBalance(page, &m_marks);
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        const int sign = RegisterGrid::field(row, Column::Sign);
        const int balance = RegisterGrid::field(row, Column::Balance);
        const RowAmounts amounts = amountsOf(page, row);
        // The sign and balance are cleared before the typed balance is read. Without that order, a
        // balance the recalculation wrote earlier would be read back as typed and would restart
        // the chain.
        if (amounts.none()) {
            // What the recalculation wrote goes with the amounts; what the
            // user typed stays, and a typed balance restarts the chain.
            for (const int field : { sign, balance })
                if (wrote(page, field))
                    write(page, field, QString());
                else
                    m_written.remove(field);
            const AmountReading typed = readBalance(page, balance);
            if (typed.isUnreadable())
                m_marks.insert(balance, { FieldMark::Kind::Unreadable, notCounted(typed) });
            // A typed balance that cannot be read sets the chain to nullopt, so the rows below
            // show nothing until a readable balance restarts it.
            if (!typed.isBlank())
                chain = valueOf(typed);
            continue;
        }
        markAmounts(m_marks, row, amounts);
        // A broken chain above, an unreadable amount in this row, or an overflow all make the
        // chain nullopt. The row's sign and balance are then written empty.
        chain = chain && amounts.readable() ? balanceOf(*chain, amounts) : std::nullopt;
        write(page, sign, chain ? signOf(amounts) : QString());
        write(page, balance, chain ? balanceText(*chain) : QString());
    }
}

// Reads the balances already on the page instead of recomputing them, so it is only accurate on a
// page recalculate has settled.
std::optional<Decimal> RegisterRecalculation::balanceBefore(const RegisterTexts &page, int row)
{
    Balance chain = startingBalance(page, nullptr);
    for (int above = 1; above < row; ++above) {
        const AmountReading balance = readBalance(page, RegisterGrid::field(above, Column::Balance));
        // A row with amounts but no balance is where the chain broke.
        if (!balance.isBlank() || !amountsOf(page, above).none())
            chain = valueOf(balance);
    }
    return chain;
}

void RegisterRecalculation::write(RegisterTexts &page, int field, const QString &text)
{
    RegisterArithmetic::update(page, field, text);
    // Writing empty text forgets the field, so wrote() reports false for it afterwards.
    if (text.isEmpty())
        m_written.remove(field);
    else
        m_written.insert(field, text);
}

bool RegisterRecalculation::wrote(const RegisterTexts &page, int field) const
{
    const auto written = m_written.constFind(field);
    // If the user has overwritten a written text, the field counts as typed even though it still
    // has a record.
    return written != m_written.constEnd() && *written == page.text(field);
}

} // namespace quillane
