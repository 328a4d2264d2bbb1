#pragma once

#include "export/ExportWriter.h"

namespace quillane {

// Quicken interchange, "!Type:Bank": one D/T/C/N/P/M record per transaction,
// ended by "^"; "C*" only on a row a reconciliation cleared. Dates as MM/DD/YYYY, the form GnuCash and HomeBank read
// without being told (a four-digit year leaves no century to guess).
class QifWriter : public ExportWriter {
public:
    QByteArray begin(const ExportSummary &summary) override;
    QByteArray page(const PageTransactions &page, const std::optional<Decimal> &previousLastBalance) override;
    QByteArray end() override;
};

} // namespace quillane
