#pragma once

#include "export/ExportWriter.h"
#include "export/TransactionIds.h"

namespace quillane {

// An OFX 1.6 bank statement for a checking account: one STMTTRN per
// transaction and LEDGERBAL the last balance. The header is the SGML
// key:value form (VERSION:160, ENCODING:UTF-8, which 1.0.3 and later allow)
// because that is the one header both libofx and Python's ofxparse read with
// non-ASCII text intact (ofxparse decodes an XML-headed file as ASCII). Every
// element is closed, which SGML allows. Text is raw UTF-8 with &, < and >
// escaped and
// control characters shown (see LineText.h); character references beyond
// ASCII are refused by libofx. FITIDs
// come from TransactionIds, so they survive a rename or a fixed typo.
class OfxWriter : public ExportWriter {
public:
    OfxWriter() = default;
    explicit OfxWriter(TransactionIds ids) : m_ids(std::move(ids)) { }

    QByteArray begin(const ExportSummary &summary) override;
    QByteArray page(const PageTransactions &page, const std::optional<Decimal> &previousLastBalance) override;
    QByteArray end() override;

private:
    ExportSummary m_summary;
    TransactionIds m_ids;
};

} // namespace quillane
