#pragma once

#include "export/ExportWriter.h"

namespace quillane {

// RFC 4180: CRLF line ends, a header row, fields with a comma, a quote or a
// line break in double quotes (quotes doubled). ISO dates, "." as decimal
// point. Notes are rows without amounts or balance, so nothing is dropped.
// A text cell that begins like a formula ("=", "+", "-", "@", a tab or a
// carriage return) starts with "'", so no spreadsheet runs it.
class CsvWriter : public ExportWriter {
public:
    QByteArray begin(const ExportSummary &summary) override;
    QByteArray page(const PageTransactions &page, const std::optional<Decimal> &previousLastBalance) override;
    QByteArray end() override;
};

} // namespace quillane
