#pragma once

#include "statements/StatementReader.h"

namespace quillane {

// QIF bank and card sections (!Type:Bank, !Type:CCard, !Type:Cash, also
// written "!type bank"): D date, T or U amount, N check number, P payee,
// M memo; other fields and other sections are passed over. The account's
// name comes from an !Account block where there is one.
class QifStatementReader : public StatementReader {
public:
    StatementResult read(const QString &path, const StatementReadOptions &options) const override;
    // The same from bytes already read; `path` only names the file in messages.
    static StatementResult readBytes(const QByteArray &bytes, const QString &path, const StatementReadOptions &options);
};

// A QIF date: the program's date rule, after Quicken's "1/5'26" (an
// apostrophe before the year of 2000 and later) is made "1/5/26".
DateReading readQifDate(const QString &text, DateOrder order);

} // namespace quillane
