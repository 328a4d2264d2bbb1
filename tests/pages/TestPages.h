#pragma once

#include "pages/PageReader.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <thread>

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

// Pages for dates without a year. Page1.cbk: payments of 1.00 on 12/20 and
// 12/27 of the year, from 100.00 to 98.00. Page2.cbk: 1.00 on 8/10/2026, from
// 500.00 to 499.00. Page3.cbk: 1.00 on "12/28" and 1.00 on "1/3", no year
// anywhere on it, from the starting balance given.
void writeYearEndPage(const QString &folder, int year);
void writeSummerPage(const QString &folder);
void writeYearlessPage(const QString &folder, const QString &startingBalance);

// "P.cbk, row 5: …", one a line.
QString problemTexts(const QVector<PageProblem> &problems);
// The dates of a page's transactions, in row order.
QVector<QDate> datesOf(const PageTransactions &page);

// How the tests read dates: month first, in the en_US locale.
PageReader::Options monthFirst();

// A page that starts 250.00 above where the chained pages end.
QString writeBrokenChainPage(const QString &folder);

// A page's name in a folder that keeps turning from a page file into a pipe
// and back, many times a millisecond, so a reader that looks at the file
// first and opens it after may open the pipe.
class FlippingPage {
public:
    FlippingPage(const QString &folder, const QString &name, const QStringList &texts);
    ~FlippingPage(); // stops, and lets any reader stuck on the pipe go on

    // Lets readers that opened the pipe and wait for a writer go on; they
    // read nothing.
    void releaseReaders();
    void stop();

private:
    QString m_path;
    QString m_store;
    std::atomic_bool m_stop {false};
    std::thread m_flipper;
};

// Runs work, and whether it ended within timeoutMs. Past that, release is
// called (from another thread) until the work ends, so a test that fails
// still comes to its end.
bool endsWithin(int timeoutMs, const std::function<void()> &work, const std::function<void()> &release);

} // namespace quillane::test
