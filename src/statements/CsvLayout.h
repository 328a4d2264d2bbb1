#pragma once

#include "pages/DateReading.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillane {

// Where a bank's CSV keeps each part of a booking. Columns count from 0;
// -1 means the file has no such column.
struct CsvLayout {
    QString name;
    char delimiter = ',';
    int skipLines = 0;      // lines before the table (account details and the like)
    bool hasHeader = true;  // the table's first row names the columns
    int dateColumn = -1;
    int descriptionColumn = -1;
    int memoColumn = -1;
    int amountColumn = -1;  // signed amount; or debit and credit below
    int debitColumn = -1;   // money out, written without a sign
    int creditColumn = -1;  // money in
    int checkNumberColumn = -1;
    int balanceColumn = -1;
    DateOrder dateOrder = DateOrder::MonthFirst;
    bool decimalComma = false;
    // What the files it was made for look like past the skipped lines (their
    // header, or their number of columns), so the next such file is read
    // with it without asking; empty for a layout chosen only by name.
    QString fileShape;

    bool operator==(const CsvLayout &other) const;
    bool operator!=(const CsvLayout &other) const { return !(*this == other); }

    // Why the layout cannot read anything (no date column, no amount); empty when it can.
    QString problem() const;
    // The highest column the layout reads.
    int widestColumn() const;
};

// The columns a header row names in the usual ways, as far as it names
// them: a start for a layout the user finishes.
CsvLayout columnsNamedIn(const QStringList &cells);

// The columns a header row names in the usual ways (Date; Description,
// Payee, Name, Memo; Amount, or Debit and Credit, Withdrawal and Deposit;
// Check, Check Number; Balance). nullopt when the row is no such header.
// Only the columns are set; the caller fills in the rest.
std::optional<CsvLayout> layoutFromHeader(const QStringList &cells);

} // namespace quillane
