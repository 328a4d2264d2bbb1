#pragma once

#include "export/ExportWriter.h"

namespace quillane {

// An OFX 2.2 bank statement for a checking account: one STMTTRN per
// transaction and LEDGERBAL the last balance, every element closed. The
// header is the key:value form (VERSION:220, ENCODING:UTF-8) rather than the
// XML processing instructions, because that is the one header both libofx
// and Python's ofxparse read with non-ASCII text intact (ofxparse decodes an
// XML-headed file as ASCII). Text is raw UTF-8 with &, < and > escaped and
// control characters shown (see LineText.h); character references beyond
// ASCII are refused by libofx. Each FITID is made from the page's name, the
// row and what the row holds, so exporting the same page again gives the
// same ids.
class OfxWriter : public ExportWriter {
public:
    QByteArray begin(const ExportSummary &summary) override;
    QByteArray page(const PageTransactions &page, const std::optional<Decimal> &previousLastBalance) override;
    QByteArray end() override;

    static QString transactionId(const PageTransactions &page, const RegisterTransaction &transaction);

private:
    ExportSummary m_summary;
};

} // namespace quillane
