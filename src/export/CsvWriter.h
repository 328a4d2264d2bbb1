#pragma once

#include "export/ExportWriter.h"

namespace quillane {

// RFC 4180: CRLF line ends, a header row, fields with a comma, a quote or a
// line break in double quotes (quotes doubled). ISO dates, "." as decimal
// point. Notes are rows without amounts or balance, so nothing is dropped.
// The last column, amount, is what each row does to the balance (deposit
// minus payment); each page opens with a line whose amount is the jump from
// the rows before it (the first page's starting balance, 0 where a page
// follows on), so the column adds up to the last balance and a program that
// imports it needs no opening entry of its own. The column after it,
// cleared, says "yes" where a finished reconciliation found the row in the
// bank's statement, and on the first page's opening line.
// A text cell that begins like a formula ("=", "+", "-", "@", a tab or a
// carriage return) starts with "'", so no spreadsheet runs it.
class CsvWriter : public ExportWriter {
public:
    QByteArray begin(const ExportSummary &summary) override;
    QByteArray page(const PageTransactions &page, const std::optional<Decimal> &previousLastBalance) override;
    QByteArray end() override;

private:
    Decimal m_amountsSoFar; // the amount column's sum over the lines written
    bool m_openingWritten = false;
};

} // namespace quillane
