#pragma once

#include "export/ExportWriter.h"

namespace quillane {

// Plain-text accounting journal in the syntax both hledger and ledger read:
// account and commodity declarations, an opening transaction at the start of
// each page (for a later page, the jump from the page before, zero unless
// the chain breaks), and one transaction per row with the check number as
// its code and a balance assertion with the balance the page shows, so the
// reading program proves every running balance. Notes become comments.
class JournalWriter : public ExportWriter {
public:
    static inline const QString kAccount = QStringLiteral("assets:checking");
    static inline const QString kExpenses = QStringLiteral("expenses:unknown");
    static inline const QString kIncome = QStringLiteral("income:unknown");
    static inline const QString kOpening = QStringLiteral("equity:opening balances");

    QByteArray begin(const ExportSummary &summary) override;
    QByteArray page(const PageTransactions &page, const std::optional<Decimal> &previousLastBalance) override;
    QByteArray end() override;

private:
    QDate m_lastDate;
};

} // namespace quillane
