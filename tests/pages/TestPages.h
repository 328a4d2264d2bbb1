#pragma once

#include "pages/PageReader.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace quillane::test {

// One row of a test page, as typed. An empty balance is filled with what the
// rows add up to (as the register shows it) unless keepBalance is set.
struct TestRow {
    QString checkNumber;
    QString date;
    QString description;
    QString payment;
    QString deposit;
    QString balance;
    bool keepBalance = false;
};

// The 225 texts of a page with these rows (from row 1) under a starting balance.
QStringList pageTexts(const QString &startingBalance, const QVector<TestRow> &rows);
// Saves a page file; fails the test when it cannot.
void savePage(const QString &filePath, const QStringList &texts);

// A set of pages that holds what an export must survive: commas, quotes,
// semicolons, accents and non-Latin letters, check numbers, payment-only and
// deposit-only rows, a note, a blank date, a page of 31 rows, an empty page.
// The pages chain: each starts where the one before ends.
struct TestFolder {
    QStringList pageNames; // in the order of their first dates
    int transactionCount = 0;
    QString firstStartingBalance; // "1000.00"
    QString finalBalance; // the last page's last balance, two decimals
    QString totalChange; // deposits minus payments, two decimals
};
TestFolder writeChainedPages(const QString &folder);

// Page1.cbk (January: Dentist 86.42, Pay 500 on 100), Page2.cbk (February:
// Groceries 40) starting 20.00 above where Page1 ends, and Page3.cbk (March:
// "dentist again" 120, Pay 500) starting where Page2 ends.
void writeThreePagesWithABreak(const QString &folder);

// How the tests read dates: month first, in the en_US locale.
PageReader::Options monthFirst();

// A page that starts 250.00 above where the chained pages end.
QString writeBrokenChainPage(const QString &folder);

} // namespace quillane::test
