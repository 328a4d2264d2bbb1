#pragma once

#include "statements/StatementReader.h"

#include <QByteArray>

#include <optional>

namespace quillane {

// OFX 1.x (SGML), OFX 2.x (XML) and QFX, read by libofx in a child process
// (see OfxChildRun.h). The account id, the period (DTSTART, DTEND), the
// closing balance (LEDGERBAL) and each booking: DTPOSTED's day, TRNAMT in
// whole cents, FITID, CHECKNUM, NAME, MEMO. Text in CHARSET 1252 or
// Latin-1 comes out right.
class OfxStatementReader : public StatementReader {
public:
    StatementResult read(const QString &path, const StatementReadOptions &options) const override;
    // The same without the child process, for callers that are one already.
    static StatementResult readInProcess(const QString &path);
};

// libofx reads "1,205.00" as 1.205 (it takes the comma for a decimal mark).
// The line and text of the first amount written with both marks, or with a
// comma before exactly three digits, which it would misread.
struct OfxAmountProblem {
    int line = 0;
    QString text;
};
std::optional<OfxAmountProblem> findMisreadOfxAmount(const QByteArray &bytes);

} // namespace quillane
