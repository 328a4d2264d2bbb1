#pragma once

#include <QString>

#include <optional>

namespace quillane {

class RegisterTexts;

// The arithmetic the register's rules share: a row's balance from the
// balance above it and one of its amounts, written back as text.
class RegisterArithmetic {
public:
    static inline const QString kDepositSign = QStringLiteral("+");
    static inline const QString kPaymentSign = QStringLiteral("-");

    // Sets a row's sign and, from it, its balance: "+" gives previous +
    // deposit, "-" previous - payment (a missing amount reads 0). When the
    // balance cannot be computed (a number beyond range), sign and balance
    // are emptied, so no stale balance stands beside the amount, and the
    // result is false. Fields are written only when their text changes.
    static bool setSignAndBalance(RegisterTexts &page, int row, const QString &sign);
    // Empties a row's sign and balance: its balance is unknown.
    static void clearSignAndBalance(RegisterTexts &page, int row);

    // Writes a field only when its text differs, so a settled field keeps its
    // caret and nothing is reported as changed.
    static void update(RegisterTexts &page, int field, const QString &text);
};

} // namespace quillane
