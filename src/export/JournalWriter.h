#pragma once

#include "export/ExportWriter.h"

namespace quillane {

// Plain-text accounting journal in the syntax both hledger and ledger read:
// account and commodity declarations, an opening transaction for each page on
// its earliest date (for a later page, the jump from the page before, zero
// unless the chain breaks), and one transaction per row with the check
// number as its code, all in date order (ties in page order). A row's shown
// balance and a page's last balance are asserted where the running total
// agrees, and the final balance always, so the reading program proves them.
// Notes become comments. Only what the bank has confirmed is marked cleared
// ("*"): the rows a reconciliation cleared and the first page's opening, so
// a reader's cleared balance is the bank's. The entries are held until the
// end to be sorted.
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
    struct Entry {
        QDate date;
        int page = 0;
        int place = 0; // 0 for the page's opening, else the row
        QString text; // comments and the header
        std::optional<Decimal> change; // the checking account's posting, if any
        QVector<Decimal> claims; // balances the page gives for this point
        QString rest; // the counter postings
    };

    QVector<Entry> m_entries;
    QDate m_lastDate;
    Decimal m_finalBalance;
    int m_pageCount = 0;
    bool m_allComplete = true;
};

} // namespace quillane
