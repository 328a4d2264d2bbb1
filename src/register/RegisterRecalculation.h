#pragma once

#include "common/Decimal.h"
#include "register/RegisterFieldMarks.h"

#include <QHash>
#include <QString>

#include <optional>

namespace quillane {

class RegisterTexts;

// Keeps every row's sign and balance in step with its amounts. For rows 1 to
// 31, top to bottom, each continuing from the balance above it:
//   a row with amounts gets balance = previous + deposit - payment, exactly,
//   and "+" when the deposit is at least the payment, else "-";
//   a row without amounts is skipped, so the next row continues from the
//   nearest balance above (or the starting balance); a balance typed into
//   such a row restarts the chain from there;
//   an amount that cannot be read breaks the chain: its row and the rows
//   below it show no sign or balance until a typed balance restarts it.
// Signs and balances the recalculation wrote are its own: when their row
// loses its amounts they are emptied. Ones the user typed into a row without
// amounts are left alone. One pass settles the page, and a second pass
// changes nothing, so running it after every change shows what a constant
// poll would show.
class RegisterRecalculation {
public:
    void recalculate(RegisterTexts &page);
    // The page was filled from elsewhere (a file, a copy): every sign and
    // balance on it now counts as typed until the recalculation rewrites it.
    void forgetWrittenTexts() { m_written.clear(); }
    // The fields the last pass found unreadable or unusual.
    const FieldMarks &marks() const { return m_marks; }

    // The balance that row `row` continues from on a settled page: the
    // nearest balance above it, or the starting balance; nullopt where the
    // chain is broken.
    static std::optional<Decimal> balanceBefore(const RegisterTexts &page, int row);
    // The text a balance is written as: plain decimal, "." as point.
    static QString balanceText(Decimal balance) { return balance.toString(); }

private:
    void write(RegisterTexts &page, int field, const QString &text);
    bool wrote(const RegisterTexts &page, int field) const;

    QHash<int, QString> m_written;
    FieldMarks m_marks;
};

} // namespace quillane
