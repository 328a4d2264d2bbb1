#pragma once

#include "common/Decimal.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace quillane {

// One row of a page that has a payment or a deposit.
struct RegisterTransaction {
    int row = 0; // 1..31
    QString checkNumber;
    QDate date;
    QString description;
    std::optional<Decimal> payment; // as typed; absent when the cell is blank
    std::optional<Decimal> deposit;
    Decimal balance; // what the page shows for the row, else what the rows add up to
    bool balanceShown = false; // the page shows a readable balance for the row
    bool cleared = false; // a finished reconciliation found it in the bank's statement (set by who asks)

    // Deposit minus payment: what the row does to the balance.
    Decimal change() const;
};

// A row with text but no amount: kept, never dropped.
struct RegisterNote {
    int row = 0;
    QDate date; // invalid when the row has no readable date
    QString checkNumber;
    QString description;
};

// Something a person should look at, with the page and row it is on (row 0:
// the page as a whole).
struct PageProblem {
    QString page;
    int row = 0;
    QString message;

    // "OldPage1.cbk, row 5: …"
    QString text() const;
};

// One register page read for export.
struct PageTransactions {
    QString name; // the file's name without folder, or the name given to an unsaved page
    QString filePath; // empty for a page that exists only on screen
    Decimal startingBalance;
    Decimal lastBalance;
    QVector<RegisterTransaction> transactions;
    QVector<RegisterNote> notes;
    // Every row of the page is here. A search leaves some out: the balances
    // then no longer follow from the rows, and no format may claim they do.
    bool complete = true;

    // The earliest and the latest date of its transactions, wherever a late
    // entry stands on the page; invalid for a page without transactions.
    QDate firstDate() const;
    QDate lastDate() const;
};

} // namespace quillane
