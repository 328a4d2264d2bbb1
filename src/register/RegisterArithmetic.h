#pragma once

#include <QString>

namespace quillane {

class RegisterTexts;

// What the register's rules share when they write: the sign texts, and a
// write that leaves a settled field alone.
class RegisterArithmetic {
public:
    static inline const QString kDepositSign = QStringLiteral("+");
    static inline const QString kPaymentSign = QStringLiteral("-");

    // Writes a field only when its text differs, so a settled field keeps its
    // caret and nothing is reported as changed.
    static void update(RegisterTexts &page, int field, const QString &text);
};

} // namespace quillane
