// Balancing against a bank's statement over 1,000 register pages (31,000
// rows): a year's statement (3,000 bookings) read and matched in each format,
// then 31,000 bookings; OFX reading beside ofxdump reading the same file, and
// CSV reading beside `hledger import --dry-run` of the same CSV, in the same
// run; and the memory the register and the match hold beside what the
// history window's ledger holds for the same pages.

#include "support/BenchPages.h"
#include "fieldfile/RegisterGrid.h"
#include "history/HistoryLedger.h"
#include "pages/FolderPages.h"
#include "statements/FolderRegister.h"
#include "statements/StatementMatching.h"
#include "statements/StatementReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <random>
#include <vector>

using namespace quillane;

namespace {

constexpr int kPages = 1000;
constexpr int kYear = 3000;
constexpr int kRounds = 3;
using Column = RegisterGrid::Column;

bool writePages(const QString &folder)
{
    // A fixed seed, so each run writes the same pages and the timings compare across runs.
    std::mt19937 random(20261214);
    static const char *const kPayees[] = {"Grocer", "Coffee", "Rent", "Pay", "Fuel", "Pharmacy", "Phone"};
    // The first page starts from 5000.00: 500000 units at two decimals.
    Decimal balance = Decimal::fromUnits(500000, 2);
    int checkNumber = 3101;
    for (int page = 0; page < kPages; ++page) {
        // Each page starts from the balance the previous page ended on, so the balance runs on
        // across all the pages.
        bench::PageTexts texts(balance);
        for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
            // kind indexes kPayees: 1 (Coffee) always costs 3.50, 2 (Rent) takes the next check
            // number from 3101, and 3 (Pay) is the only deposit.
            const int kind = int(random() % std::size(kPayees));
            const bool deposit = kind == 3;
            // Coffees repeat to the cent, as they do.
            const Decimal amount = Decimal::fromUnits(kind == 1 ? 350 : 100 + int(random() % 20000), 2);
            // Four rows per day: page 0 row 1 gives 1/4 = 0, so 1/1/2000; row 4 gives day 1, so
            // 1/2/2000.
            const QDate date = QDate(2000, 1, 1).addDays((page * RegisterGrid::kRowCount + row) / 4);
            texts.set(row, Column::CheckNo, kind == 2 ? QString::number(checkNumber++) : QString());
            texts.set(row, Column::Date, date.toString(QStringLiteral("M/d/yyyy")));
            texts.set(row, Column::Description, QString::fromLatin1(kPayees[kind]));
            // Amounts run from 1.00 to 200.99 (100 to 20099 cents) and go in the Deposit or the
            // Payment column; the sign column says which.
            texts.set(row, deposit ? Column::Deposit : Column::Payment, amount.toString(2));
            texts.set(row, Column::Sign, deposit ? QStringLiteral("+") : QStringLiteral("-"));
            balance = *(deposit ? balance.plus(amount) : balance.minus(amount));
            texts.set(row, Column::Balance, balance.toString(2));
        }
        // Page indexes start at 0 and file numbers at 1, so the first file is OldPage1.cbk.
        if (!texts.save(folder, page + 1))
            return false;
    }
    return true;
}

// The bank's view of the last `count` rows: booked two days after they were written.
QVector<StatementTransaction> bookingsOf(const QVector<RegisterEntry> &entries, int count)
{
    QVector<StatementTransaction> bookings;
    // Takes the last count entries: with 31,000 entries and count 3000, i runs from 28000 to
    // 30999.
    for (int i = int(entries.size()) - count; i < entries.size(); ++i) {
        const RegisterEntry &entry = entries.at(i);
        StatementTransaction booking;
        booking.date = entry.date.addDays(2);
        booking.amount = entry.amount;
        booking.checkNumber = entry.checkNumber;
        // Payees are upper-cased, so a match cannot rest on the register's exact description.
        booking.payee = entry.description.toUpper();
        // The register index makes each bank id unique within a statement.
        booking.bankId = QStringLiteral("B%1").arg(i);
        bookings.append(booking);
    }
    return bookings;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ofxOf(const QVector<StatementTransaction> &bookings)
{
    QByteArray text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                      "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
                      "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20260101"
                      "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0"
                      "<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>42"
                      "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>\r\n";
    // The statement's start and end dates come from the first and last bookings, which are in
    // register order.
    text += "<DTSTART>" + bookings.first().date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    text += "<DTEND>" + bookings.last().date.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "\r\n";
    for (const StatementTransaction &b : bookings) {
        // A negative amount is a DEBIT, anything else a CREDIT; the amount itself keeps its sign
        // in TRNAMT.
        text += "<STMTTRN><TRNTYPE>" + QByteArray(b.amount.isNegative() ? "DEBIT" : "CREDIT");
        text += "<DTPOSTED>" + b.date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        text += "<TRNAMT>" + b.amount.toString(2).toLatin1() + "<FITID>" + b.bankId.toLatin1();
        // CHECKNUM appears only for bookings that carry a check number (the Rent rows).
        if (!b.checkNumber.isEmpty())
            text += "<CHECKNUM>" + b.checkNumber.toLatin1();
        text += "<NAME>" + b.payee.toLatin1() + "</STMTTRN>\r\n";
    }
    text += "</BANKTRANLIST><LEDGERBAL><BALAMT>0.00<DTASOF>20260101</LEDGERBAL></STMTRS></STMTTRNRS>"
            "</BANKMSGSRSV1></OFX>\r\n";
    return text;
}

QByteArray qifOf(const QVector<StatementTransaction> &bookings)
{
    // One QIF record per booking: D date, T amount, N check number when there is one, P payee, and
    // ^ to end it.
    QByteArray text = "!Type:Bank\n";
    for (const StatementTransaction &b : bookings) {
        text += "D" + b.date.toString(QStringLiteral("M/d/yyyy")).toLatin1() + "\nT" + b.amount.toString(2).toLatin1() + "\n";
        if (!b.checkNumber.isEmpty())
            text += "N" + b.checkNumber.toLatin1() + "\n";
        text += "P" + b.payee.toLatin1() + "\n^\n";
    }
    return text;
}

QByteArray csvOf(const QVector<StatementTransaction> &bookings)
{
    QByteArray text = "Date,Description,Amount\n";
    for (const StatementTransaction &b : bookings)
        text += b.date.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + "," + b.payee.toLatin1() + ",\""
            + b.amount.toString(2).toLatin1() + "\"\n";
    return text;
}

double secondsOf(const std::function<bool()> &run, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        // A failed run ends the timing at once with -1, which the caller treats as an error.
        if (!run())
            return -1;
        times.push_back(timer.nsecsElapsed() / 1e9);
    }
    // The median of the rounds, so one slow round does not move the figure.
    return bench::median(times);
}

double secondsOfProgram(const QString &program, const QStringList &arguments)
{
    // -1 when the program is not found on the path; the caller then prints no comparison.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return -1;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // One run, process start included, waited for at most ten minutes; a timeout or nonzero exit
    // gives -1.
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

double heldMiB()
{
    // mallinfo2's uordblks is the glibc heap in use, so the difference of two readings is what a
    // step left allocated.
    return mallinfo2().uordblks / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages"));
    QDir().mkpath(folder);
    if (!writePages(folder)) {
        std::fprintf(stderr, "could not write the pages\n");
        return 1;
    }
    PageReader::Options options;
    // Month first matches the M/d/yyyy dates writePages writes.
    options.dateOrder = DateOrder::MonthFirst;

    const double before = heldMiB();
    const FolderRegister folderRegister = FolderRegister::read(folder, options);
    // The register stays alive to the end of main, so this is what it still holds after reading.
    const double registerMiB = heldMiB() - before;
    if (!folderRegister.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(folderRegister.error));
        return 1;
    }
    double ledgerMiB = 0;
    {
        const double ledgerBefore = heldMiB();
        HistoryLedger ledger;
        // Each batch of scanned pages is moved into the ledger; the callback returns true to go
        // on.
        FolderPages::scan(folder, {}, options, [&ledger](QVector<FolderPage> pages, int, int) {
            ledger.addPages(std::move(pages));
            return true;
        });
        ledgerMiB = heldMiB() - ledgerBefore;
    }
    std::printf("%d pages, %lld register rows\n", kPages, qlonglong(folderRegister.entries.size()));

    // Two passes: a year's worth of bookings, then one booking for every register row.
    for (int count : {kYear, int(folderRegister.entries.size())}) {
        const QVector<StatementTransaction> bookings = bookingsOf(folderRegister.entries, count);
        // The last booking's date closes the statement for matching.
        const QDate end = bookings.last().date;
        MatchResult result;
        const double match = secondsOf([&] {
            // result keeps the last round's outcome, for the counts printed below.
            result = StatementMatching::match(bookings, folderRegister.entries, {}, end);
            return true;
        }, kRounds);
        std::printf("\n%d bookings: matched in %.1f ms (goal <= 200): %lld matched, %lld ambiguous, %lld bank only\n",
                    count, match * 1000, qlonglong(result.matched.size()), qlonglong(result.ambiguous.size()),
                    qlonglong(result.bankOnly.size()));
        struct Format {
            const char *name;
            QByteArray bytes;
        };
        const Format formats[] = {{"csv", csvOf(bookings)}, {"qif", qifOf(bookings)}, {"ofx", ofxOf(bookings)}};
        for (const Format &format : formats) {
            // The count is in the file name, so the two passes write separate statements.
            const QString path = dir.filePath(QStringLiteral("statement%1.%2").arg(count).arg(QLatin1String(format.name)));
            if (!writeFile(path, format.bytes))
                return 1;
            StatementResult read;
            // The full-size OFX is read once instead of kRounds times.
            const bool slow = qstrcmp(format.name, "ofx") == 0 && count > kYear;
            const double seconds = secondsOf([&] {
                read = readStatementFile(path, {});
                // The run counts as failed unless the read reports ok, and then its error is
                // printed.
                return read.ok();
            }, slow ? 1 : kRounds);
            if (seconds < 0) {
                std::fprintf(stderr, "%s: %s\n", format.name, qPrintable(read.error));
                return 1;
            }
            const QVector<StatementTransaction> readBookings(read.statement->transactions.cbegin(),
                                                             read.statement->transactions.cend());
            // Matching what was read from the file is timed apart from reading, so each part shows
            // on its own.
            const double matched = secondsOf([&] {
                StatementMatching::match(readBookings, folderRegister.entries, {}, end);
                return true;
            }, kRounds);
            std::printf("  %s: read %.1f ms + match %.1f ms = %.1f ms", format.name, seconds * 1000, matched * 1000,
                        (seconds + matched) * 1000);
            if (qstrcmp(format.name, "ofx") == 0) {
                const double ofxdump = secondsOfProgram(QStringLiteral("ofxdump"), {path});
                // Printed only when ofxdump exists and ran successfully.
                if (ofxdump > 0)
                    std::printf("  (ofxdump reads it in %.1f ms)", ofxdump * 1000);
            } else if (qstrcmp(format.name, "csv") == 0) {
                const QString rules = path + QStringLiteral(".rules");
                // The rules skip the header line, name the three CSV columns and give the
                // two-digit date format csvOf writes.
                writeFile(rules, "skip 1\nfields date, description, amount\ndate-format %m/%d/%Y\n"
                                 "account1 assets:checking\naccount2 expenses:unknown\n");
                const QString journal = dir.filePath(QStringLiteral("main.journal"));
                // An empty journal for hledger's -f, so the dry run has a file to import against.
                writeFile(journal, {});
                const double hledger = secondsOfProgram(
                    QStringLiteral("hledger"),
                    {QStringLiteral("-f"), journal, QStringLiteral("import"), QStringLiteral("--dry-run"), path,
                     QStringLiteral("--rules-file"), rules});
                if (hledger > 0)
                    std::printf("  (hledger import --dry-run: %.1f ms)", hledger * 1000);
            }
            std::printf("\n");
        }
    }
    std::printf("\nmemory held (mallinfo2): register and marks %.1f MiB, history ledger %.1f MiB: %.2f x "
                "(goal <= 2)\n",
                registerMiB, ledgerMiB, ledgerMiB > 0 ? registerMiB / ledgerMiB : 0.0);
    return 0;
}
