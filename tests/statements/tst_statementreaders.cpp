/*
 * Drives the statement readers through OFX, QFX, QIF and CSV fixture files, comparing
 * describeStatement text and checking that a second read gives identical transactions. It also
 * checks CSV layout detection from a header row, QIF date reading, bounded copying of fixed-size
 * libofx text fields, and the fallback from UTF-8 to Windows-1252 text. Further checks cover
 * reading 100,000 generated bookings with progress reporting, cancelling through the progress
 * callback, and keeping named CSV layouts in QSettings through CsvLayoutStore. Each read goes
 * through StatementReadOptions: a date order, an optional CSV layout that replaces header
 * detection, and a progress callback whose false return stops reading with a "cancelled" result.
 */
#include "StatementFixtures.h"
#include "support/TestEnvironment.h"

#include "statements/CsvLayoutStore.h"
#include "statements/CsvStatementReader.h"
#include "statements/OfxStatementReader.h"
#include "statements/QifStatementReader.h"
#include "statements/StatementReader.h"
#include "statements/StatementText.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace quillane;
using namespace quillane::test;

// Registering these types lets QTest data columns and QFETCH carry a DateOrder and an optional
// CsvLayout.
Q_DECLARE_METATYPE(DateOrder)
Q_DECLARE_METATYPE(std::optional<CsvLayout>)

namespace {

// Only delimiter, skipped lines, header flag, date order and decimal comma are set here; callers
// fill in the column indexes.
CsvLayout layout(char delimiter, int skipLines, bool header, DateOrder order, bool decimalComma)
{
    CsvLayout l;
    l.delimiter = delimiter;
    l.skipLines = skipLines;
    l.hasHeader = header;
    l.dateOrder = order;
    l.decimalComma = decimalComma;
    return l;
}

// Parts are joined by newlines with no trailing newline, matching describeStatement's output.
QString lines(std::initializer_list<const char *> parts)
{
    QStringList all;
    for (const char *part : parts)
        all << QString::fromUtf8(part);
    return all.join(QLatin1Char('\n'));
}

// Expected lines give account, period, closing, then per booking: date, amount, check number,
// payee, an extra text field and an id; the two coffee bookings differ only in their id.
const QString kCheckingOfx = lines({
    "account 121000358  0004471234",
    "period 2026-02-01 2026-02-28",
    "closing 4150.35",
    "2026-02-03 | -1234.56 | 1042 | CHECK 1042 |  | 202602030001",
    "2026-02-06 | 2500.00 |  | ACME CORP PAYROLL | DIRECT DEP | 202602060002",
    "2026-02-11 | -3.50 |  | CORNER COFFEE |  | 202602110003",
    "2026-02-11 | -3.50 |  | CORNER COFFEE |  | 202602110004",
    "2026-02-27 | -12.00 |  | MONTHLY SERVICE FEE |  | 202602270005",
    "2026-02-28 | 0.41 |  | INTEREST PAID |  | 202602280006",
});

// The QIF fixture yields no account and no closing balance; the period runs from the first to the
// last booking date.
const QString kCheckingQif = lines({
    "account ",
    "period 2026-02-03 2026-02-28",
    "closing none",
    "2026-02-03 | -1234.56 | 1042 | Rent February | Check 1042 | 2026-02-03 -1234.56 1042",
    "2026-02-06 | 2500.00 |  | ACME Corp Payroll |  | 2026-02-06 2500.00",
    "2026-02-11 | -3.50 |  | Corner Coffee |  | 2026-02-11 -3.50",
    "2026-02-11 | -3.50 |  | Corner Coffee |  | 2026-02-11 -3.50 #2",
    "2026-02-27 | -12.00 |  | Monthly service fee |  | 2026-02-27 -12.00",
    "2026-02-28 | 0.41 |  | Interest paid |  | 2026-02-28 0.41",
});

// Shared by two rows: one read by header detection, one with a day-first wish, and both expect the
// same output.
const QString kAmountBalanceCsv = lines({
    "account ",
    "period 2026-02-03 2026-02-28",
    "closing 6147.43",
    "2026-02-03 | -1234.56 |  | CHECK 1042 |  | 2026-02-03 -1234.56",
    "2026-02-06 | 2500.00 |  | ACME CORP PAYROLL |  | 2026-02-06 2500.00",
    "2026-02-11 | -3.50 |  | CORNER COFFEE |  | 2026-02-11 -3.50",
    "2026-02-11 | -3.50 |  | CORNER COFFEE |  | 2026-02-11 -3.50 #2",
    "2026-02-27 | -12.00 |  | MONTHLY SERVICE FEE, BASIC |  | 2026-02-27 -12.00",
    "2026-02-28 | 0.41 |  | INTEREST PAID |  | 2026-02-28 0.41",
});

// Debit and credit columns become one signed amount, while embedded quotes and accented letters
// come through as text.
const QString kPayeeDebitCreditCsv = lines({
    "account ",
    "period 2026-02-14 2026-03-13",
    "closing none",
    "2026-02-14 | -58.12 |  | Grocery Outlet #112 |  | 2026-02-14 -58.12",
    "2026-02-21 | -1205.00 |  | Airline \"Blue\" tickets |  | 2026-02-21 -1205.00",
    "2026-03-01 | 500.00 |  | Payment - thank you |  | 2026-03-01 500.00",
    "2026-03-13 | -4.80 |  | Caf\u00e9 M\u00fcller |  | 2026-03-13 -4.80",
});

// Expected both from header detection below the account lines and from a layout that skips four
// lines.
const QString kAccountInfoCsv = lines({
    "account ",
    "period 2026-03-02 2026-03-09",
    "closing 1104.76",
    "2026-03-02 | 200.00 |  | ONLINE TRANSFER FROM SAVINGS |  | 2026-03-02 200.00",
    "2026-03-05 | -75.25 | 1043 | CHECK 1043 |  | 2026-03-05 -75.25 1043",
    "2026-03-09 | -19.99 |  | DEBIT CARD PURCHASE - HARDWARE |  | 2026-03-09 -19.99",
});

} // namespace

class TestStatementReaders : public QObject {
    Q_OBJECT
private slots:
    void readsFixture_data();
    void readsFixture();
    void findsTheLayoutInTheHeader_data();
    void findsTheLayoutInTheHeader();
    void readsQifDates_data();
    void readsQifDates();
    void longOfxNameEndsOnAWholeCharacter();
    void boundsLibofxTextFields_data();
    void boundsLibofxTextFields();
    void readsLatin1AndWindows1252Text_data();
    void readsLatin1AndWindows1252Text();
    void readsAHundredThousandBookings_data();
    void readsAHundredThousandBookings();
    void cancelStopsReading_data();
    void cancelStopsReading();
    void cancelEndsAHugeOfxReadingPromptly();
    void keepsLayoutsByName();
};

void TestStatementReaders::readsFixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<DateOrder>("order");
    QTest::addColumn<std::optional<CsvLayout>>("csvLayout");
    QTest::addColumn<QString>("expected");

    // A missing layout leaves the reader to find the CSV layout from the file's header.
    const std::optional<CsvLayout> none;
    const DateOrder mdy = DateOrder::MonthFirst;
    const DateOrder dmy = DateOrder::DayFirst;

    QTest::newRow("OFX 1.02 SGML, CRLF, unclosed elements") << "checking-102.ofx" << mdy << none << kCheckingOfx;
    QTest::newRow("OFX 2.2 XML") << "savings-220.ofx" << mdy << none
                                 << lines({"account 011000015  987654321", "period 2026-03-01 2026-03-31",
                                           "closing 5125.82",
                                           "2026-03-02 | 200.00 |  | Transfer from checking |  | SAV-0302-1",
                                           "2026-03-15 | -75.25 | 311 | Jos\u00e9 Pe\u00f1a | Garden work \u2014 March | SAV-0315-1",
                                           "2026-03-31 | 1.07 |  | Interest |  | SAV-0331-1"});
    QTest::newRow("QFX with INTU.BID, credit card") << "card.qfx" << mdy << none
                                                    << lines({"account 4111111111111111", "period 2026-02-10 2026-03-09",
                                                              "closing -763.12",
                                                              "2026-02-14 | -58.12 |  | GROCERY OUTLET #112 |  | 2026021424692160",
                                                              "2026-02-21 | -1205.00 |  | AIRLINE TICKETS |  | 2026022124692161",
                                                              "2026-03-01 | 500.00 |  | PAYMENT - THANK YOU |  | 2026030124692162"});
    QTest::newRow("OFX in CHARSET 1252, decimal comma") << "latin1-1252.ofx" << mdy << none
                                       << lines({"account 30004 00821 00010987654", "period 2026-03-01 2026-03-31",
                                                 "closing 2011.07",
                                                 "2026-03-04 | -42.80 |  | Caf\u00e9 de la Gar\u00e9 | Carte \u00e0 d\u00e9bit diff\u00e9r\u00e9 \u2013 ticket \u20ac | FR0304A",
                                                 "2026-03-12 | -19.78 |  | Boulangerie M\u00fcller & Fils |  | FR0312B",
                                                 "2026-03-25 | 1500.00 |  | Virement re\u00e7u \u00c9lodie |  | FR0325C"});
    QTest::newRow("QIF, M/D'YY dates, thousands") << "checking.qif" << mdy << none << kCheckingQif;
    QTest::newRow("QIF, !type ccard, day first") << "card-dayfirst.qif" << dmy << none
                                                 << lines({"account ", "period 2026-02-14 2026-03-01", "closing none",
                                                           "2026-02-14 | -58.12 |  | Grocery Outlet #112 |  | 2026-02-14 -58.12",
                                                           "2026-02-21 | -1205.00 |  | Airline tickets | Seat 14C | 2026-02-21 -1205.00",
                                                           "2026-03-01 | 500.00 |  | Payment - thank you |  | 2026-03-01 500.00"});
    QTest::newRow("CSV (a) by its header") << "amount-balance.csv" << mdy << none << kAmountBalanceCsv;
    // The day-first wish yields month-first dates because, by this row's name, the file's dates
    // can only read month first.
    QTest::newRow("CSV (a) day-first wish, dates say month first") << "amount-balance.csv" << dmy << none << kAmountBalanceCsv;
    QTest::newRow("CSV (b) by its header: BOM, semicolons, decimal commas, day first")
        << "payee-debit-credit.csv" << mdy << none << kPayeeDebitCreditCsv;
    // Layout b: semicolons, a header line, day-first dates, decimal commas, and columns 0 to 3 for
    // date, description, debit and credit.
    CsvLayout b = layout(';', 0, true, dmy, true);
    b.dateColumn = 0;
    b.descriptionColumn = 1;
    b.debitColumn = 2;
    b.creditColumn = 3;
    QTest::newRow("CSV (b) through a layout") << "payee-debit-credit.csv" << mdy << std::optional(b) << kPayeeDebitCreditCsv;
    QTest::newRow("CSV (c) by its header below account lines") << "account-info.csv" << mdy << none << kAccountInfoCsv;
    // Layout c skips four lines before its header and uses six columns, including check number and
    // balance.
    CsvLayout c = layout(',', 4, true, mdy, false);
    c.dateColumn = 0;
    c.checkNumberColumn = 1;
    c.descriptionColumn = 2;
    c.debitColumn = 3;
    c.creditColumn = 4;
    c.balanceColumn = 5;
    QTest::newRow("CSV (c) through a layout skipping four lines") << "account-info.csv" << mdy << std::optional(c)
                                                                 << kAccountInfoCsv;
    // One line is skipped and no header follows; the expected bookings keep the file's
    // newest-first order while the period still runs from earliest to latest.
    CsvLayout tsv = layout('\t', 1, false, mdy, false);
    tsv.dateColumn = 0;
    tsv.descriptionColumn = 1;
    tsv.checkNumberColumn = 2;
    tsv.amountColumn = 3;
    tsv.balanceColumn = 4;
    QTest::newRow("tab-separated, no header, newest first") << "no-header.tsv" << mdy << std::optional(tsv)
                                                            << lines({"account ", "period 2026-03-02 2026-03-31",
                                                                      "closing 5125.82",
                                                                      "2026-03-31 | 1.07 |  | INTEREST |  | 2026-03-31 1.07",
                                                                      "2026-03-15 | -75.25 | 311 | CHECK 311 |  | 2026-03-15 -75.25 311",
                                                                      "2026-03-02 | 200.00 |  | TRANSFER IN |  | 2026-03-02 200.00"});
}

void TestStatementReaders::readsFixture()
{
    QFETCH(QString, file);
    QFETCH(DateOrder, order);
    QFETCH(std::optional<CsvLayout>, csvLayout);
    QFETCH(QString, expected);

    StatementReadOptions options;
    options.dateOrder = order;
    options.csvLayout = csvLayout;
    const StatementResult result = readStatementFile(statementFixture(file), options);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The result must be ok before dereferencing the statement; the error text is printed on
    // failure.
    QCOMPARE(describeStatement(*result.statement), expected);

    // Reading again gives the same ids: a statement imported twice is recognised.
    const StatementResult again = readStatementFile(statementFixture(file), options);
    QVERIFY(again.ok());
    // The whole transaction lists are compared, not only their ids.
    QCOMPARE(again.statement->transactions, result.statement->transactions);
}

void TestStatementReaders::findsTheLayoutInTheHeader_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QList<int>>("columns"); // date, description, memo, amount, debit, credit, check, balance

    // -1 marks a column the layout lacks, and an empty list means no layout is expected.
    QTest::newRow("date description amount balance")
        << QStringList{"Date", "Description", "Amount", "Balance"} << QList<int>{0, 1, -1, 2, -1, -1, -1, 3};
    QTest::newRow("payee with debit and credit")
        << QStringList{"Date", "Payee", "Debit", "Credit"} << QList<int>{0, 1, -1, -1, 2, 3, -1, -1};
    // Headings are trimmed and case is ignored; withdrawal and deposit count as debit and credit,
    // and running balance as balance.
    QTest::newRow("withdrawal and deposit, check number, blanks and case")
        << QStringList{" Transaction Date ", "CHECK NUMBER", "Description", "Withdrawal", "Deposit", "Running Balance"}
        << QList<int>{0, 2, -1, -1, 3, 4, 1, 5};
    // Name describes, so memo gets its own column, and "Check No." names the check column.
    QTest::newRow("name and memo") << QStringList{"Name", "Memo", "Amount", "Check No.", "Date"}
                                   << QList<int>{4, 0, 1, 2, -1, -1, 3, -1};
    // With no other description heading, the memo column describes and memoColumn stays -1.
    QTest::newRow("memo alone describes") << QStringList{"Date", "Memo", "Amount"} << QList<int>{0, 1, -1, 2, -1, -1, -1, -1};
    // A layout needs a date and either an amount or both debit and credit; "Posted" is not a date
    // heading.
    QTest::newRow("no amount") << QStringList{"Date", "Description", "Balance"} << QList<int>();
    QTest::newRow("debit without credit") << QStringList{"Date", "Description", "Debit"} << QList<int>();
    QTest::newRow("no date") << QStringList{"Posted", "Description", "Amount"} << QList<int>();
    QTest::newRow("account line") << QStringList{"Account Name:", "Everyday Checking"} << QList<int>();
}

void TestStatementReaders::findsTheLayoutInTheHeader()
{
    QFETCH(QStringList, header);
    QFETCH(QList<int>, columns);
    const std::optional<CsvLayout> found = layoutFromHeader(header);
    // A layout must be found exactly when columns are expected.
    QCOMPARE(found.has_value(), !columns.isEmpty());
    if (!found)
        return;
    const QList<int> actual{found->dateColumn,  found->descriptionColumn, found->memoColumn,
                            found->amountColumn, found->debitColumn,      found->creditColumn,
                            found->checkNumberColumn, found->balanceColumn};
    QCOMPARE(actual, columns);
}

void TestStatementReaders::readsQifDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<DateOrder>("order");
    QTest::addColumn<QDate>("date"); // invalid: does not read

    // An apostrophe before the year marks the 2000s: "1/5' 6" reads as 2006, while "12/31/99"
    // reads as 1999.
    QTest::newRow("M/D'YY") << "2/3'26" << DateOrder::MonthFirst << QDate(2026, 2, 3);
    QTest::newRow("padded M/D'YY") << " 2/ 3'26" << DateOrder::MonthFirst << QDate(2026, 2, 3);
    QTest::newRow("one-digit year after apostrophe") << "1/5' 6" << DateOrder::MonthFirst << QDate(2006, 1, 5);
    QTest::newRow("M/D/YY") << "12/31/99" << DateOrder::MonthFirst << QDate(1999, 12, 31);
    QTest::newRow("M/D/YYYY") << "2/28/2026" << DateOrder::MonthFirst << QDate(2026, 2, 28);
    QTest::newRow("day first") << "14/02/26" << DateOrder::DayFirst << QDate(2026, 2, 14);
    QTest::newRow("day first with apostrophe") << "31/12'25" << DateOrder::DayFirst << QDate(2025, 12, 31);
    // In month-first order "14" cannot be a month, so the date does not read.
    QTest::newRow("day first in month-first order") << "14/02/26" << DateOrder::MonthFirst << QDate();
    QTest::newRow("no such day") << "2/30'26" << DateOrder::MonthFirst << QDate();
    QTest::newRow("words") << "yesterday" << DateOrder::MonthFirst << QDate();
}

void TestStatementReaders::readsQifDates()
{
    QFETCH(QString, text);
    QFETCH(DateOrder, order);
    QFETCH(QDate, date);
    const DateReading reading = readQifDate(text, order);
    // readsInOrder must be true exactly for the rows with a valid date.
    QCOMPARE(reading.readsInOrder(), date.isValid());
    if (date.isValid())
        QCOMPARE(reading.date, date);
    else
        QVERIFY2(reading.reason.contains(text.trimmed()), qPrintable(reading.reason));
}

void TestStatementReaders::longOfxNameEndsOnAWholeCharacter()
{
    // libofx cuts a 40-character name at 96 bytes plus one byte of the next
    // character, with no NUL after it.
    const StatementResult result = readStatementFile(statementFixture(QStringLiteral("long-name.ofx")));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.statement->transactions.size(), 1);
    // U+6771 is three bytes in UTF-8, so 32 of them fill exactly 96 bytes, and the stray byte of
    // the next character must be dropped.
    QCOMPARE(result.statement->transactions[0].payee, QString(32, QChar(0x6771)));
    QCOMPARE(result.statement->transactions[0].amount.toString(2), QStringLiteral("-1000.00"));
}

void TestStatementReaders::boundsLibofxTextFields_data()
{
    // The rows expect the field to end at its first NUL or at its size.
    QTest::addColumn<QByteArray>("field"); // the whole fixed-size field
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("ended by NUL") << QByteArray("Shop\0junk", 9) << QByteArray("Shop");
    QTest::newRow("full, no NUL") << QByteArray("Shop") << QByteArray("Shop");
    // In a full field of UTF-8, a trailing incomplete sequence of two or three missing bytes is
    // cut away.
    QTest::newRow("cut after first byte of three") << QByteArray("ab\xe6") << QByteArray("ab");
    QTest::newRow("cut after second byte of three") << QByteArray("ab\xe6\x9d") << QByteArray("ab");
    QTest::newRow("whole three-byte character") << QByteArray("ab\xe6\x9d\xb1") << QByteArray("ab\xe6\x9d\xb1");
    QTest::newRow("cut four-byte character") << QByteArray("a\xf0\x9f\x92") << QByteArray("a");
    // A high byte before a NUL, or high bytes in text that is not valid UTF-8, stay as
    // Windows-1252 letters.
    QTest::newRow("Windows-1252 letter before the NUL stays") << QByteArray("Caf\xe9\0", 5) << QByteArray("Caf\xe9");
    QTest::newRow("Windows-1252 letters filling the field stay") << QByteArray("Caf\xe9s \xe0 \xe9t\xe9")
                                                                 << QByteArray("Caf\xe9s \xe0 \xe9t\xe9");
    // A lone NUL gives an empty result.
    QTest::newRow("empty") << QByteArray("\0", 1) << QByteArray();
}

void TestStatementReaders::boundsLibofxTextFields()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, text);
    // A copy of exactly the field's size, so reading past it would show under ASan.
    const std::unique_ptr<char[]> exact(new char[std::size_t(field.size())]);
    std::memcpy(exact.get(), field.constData(), std::size_t(field.size()));
    // The size is passed separately because the copy has no terminating NUL.
    QCOMPARE(boundedField(exact.get(), std::size_t(field.size())), text);
}

void TestStatementReaders::readsLatin1AndWindows1252Text_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("payee");

    // The UTF-8 XML fixture is reused with its declaration and one payee rewritten as Latin-1
    // bytes.
    QFile xml(statementFixture(QStringLiteral("savings-220.ofx")));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    // libofx passes the text of XML files through unconverted.
    const QByteArray latin1Xml = xml.readAll()
                                     .replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"")
                                     .replace("Transfer from checking", "Virement re\xe7u \xc9lodie");
    QTest::newRow("Latin-1 OFX 2 XML") << "latin1.ofx" << latin1Xml << QString::fromUtf8("Virement re\u00e7u \u00c9lodie");
    QTest::newRow("Latin-1 CSV") << "latin1.csv" << QByteArray("Date,Payee,Amount\n03/01/2026,Caf\xe9 \xc9toile,-4.50\n")
                                 << QString::fromUtf8("Caf\u00e9 \u00c9toile");
    // In Windows-1252, 0x93, 0x94 and 0x80 are curly quotes and the euro sign, so the expected
    // payee shows the reader uses that code page rather than plain Latin-1.
    QTest::newRow("Windows-1252 quotes and euro in QIF")
        << "cp1252.qif" << QByteArray("!Type:Bank\nD3/1/26\nT-4.50\nP\x93Le Caf\xe9\x94 \x80\n^\n")
        << QString::fromUtf8("\u201cLe Caf\u00e9\u201d \u20ac");
    QTest::newRow("UTF-8 QIF stays UTF-8") << "utf8.qif" << QByteArray("!Type:Bank\nD3/1/26\nT-4.50\nPCaf\xc3\xa9\n^\n")
                                           << QString::fromUtf8("Caf\u00e9");
    // The final 0xC3 lacks a continuation byte, so the file is not valid UTF-8 and every byte
    // reads as Windows-1252, turning the UTF-8 é into two characters.
    QTest::newRow("invalid UTF-8 reads as Windows-1252")
        << "broken.csv" << QByteArray("Date,Payee,Amount\n03/01/2026,Caf\xc3\xa9 \xc3,-4.50\n")
        << QString::fromUtf8("Caf\u00c3\u00a9 \u00c3");
}

void TestStatementReaders::readsLatin1AndWindows1252Text()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, payee);
    QTemporaryDir dir;
    const StatementResult result = readStatementFile(writeFile(dir.path(), name, bytes));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(!result.statement->transactions.isEmpty());
    QCOMPARE(result.statement->transactions[0].payee, payee);
}

namespace {

// Other formats get no header line but still get CSV lines.
QByteArray hugeFile(const QString &format, int count)
{
    QByteArray bytes;
    const QDate start(2020, 1, 1);
    if (format == QLatin1String("qif"))
        bytes += "!Type:Bank\n";
    else if (format == QLatin1String("csv"))
        bytes += "Date,Description,Amount\n";
    for (int i = 0; i < count; ++i) {
        // One hundred bookings share each day, so 100,000 bookings span 1000 days ending at
        // 2020-01-01 plus 999.
        const QByteArray date = start.addDays(i / 100).toString(QStringLiteral("M/d/yyyy")).toLatin1();
        // i % 5000 keeps amounts between -1.25 and -5000.25; each payee "Shop i" is unique, so the
        // last is "Shop 99999".
        const QByteArray amount = QByteArray::number(-(i % 5000) - 1) + ".25";
        if (format == QLatin1String("qif"))
            bytes += "D" + date + "\nT" + amount + "\nPShop " + QByteArray::number(i) + "\n^\n";
        else
            bytes += date + ",Shop " + QByteArray::number(i) + "," + amount + "\n";
    }
    return bytes;
}

} // namespace

void TestStatementReaders::readsAHundredThousandBookings_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("QIF") << "qif";
    QTest::newRow("CSV") << "csv";
}

void TestStatementReaders::readsAHundredThousandBookings()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    const QString path = writeFile(dir.path(), QStringLiteral("big.") + format, hugeFile(format, 100000));
    qint64 lastReported = -1;
    StatementReadOptions options;
    // The callback always continues; only the last value it receives is kept.
    options.progress = [&](qint64 done) {
        lastReported = done;
        return true;
    };
    const StatementResult result = readStatementFile(path, options);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.statement->transactions.size(), 100000);
    // The final progress value must equal the booking count.
    QCOMPARE(lastReported, 100000);
    QCOMPARE(result.statement->firstDate, QDate(2020, 1, 1));
    QCOMPARE(result.statement->lastDate, QDate(2020, 1, 1).addDays(999));
    QCOMPARE(result.statement->transactions.last().payee, QStringLiteral("Shop 99999"));
}

void TestStatementReaders::cancelStopsReading_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("refuseAt"); // the progress call that says stop
    // refuseAt 2 lets the first progress call continue and stops at the second, partway through
    // the 20,000 bookings.
    QTest::newRow("QIF, midway") << "big.qif" << hugeFile(QStringLiteral("qif"), 20000) << 2;
    QTest::newRow("CSV, midway") << "big.csv" << hugeFile(QStringLiteral("csv"), 20000) << 2;
    // Empty bytes select the checking fixture instead of a written file, and the first progress
    // call refuses.
    QTest::newRow("OFX, at once") << "small.ofx" << QByteArray() << 1;
}

void TestStatementReaders::cancelStopsReading()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, refuseAt);
    QTemporaryDir dir;
    const QString path = bytes.isEmpty() ? statementFixture(QStringLiteral("checking-102.ofx"))
                                         : writeFile(dir.path(), name, bytes);
    int calls = 0;
    StatementReadOptions options;
    // calls is counted before the comparison, so call number refuseAt is the first to return
    // false.
    options.progress = [&](qint64) { return ++calls < refuseAt; };
    const StatementResult result = readStatementFile(path, options);
    QVERIFY(!result.ok());
    QVERIFY(result.cancelled);
    QCOMPARE(result.error, QStringLiteral("cancelled"));
    QCOMPARE(calls, refuseAt); // stopped at the first refusal
}

void TestStatementReaders::cancelEndsAHugeOfxReadingPromptly()
{
    // libofx needs about a minute and a half for 100,000 bookings.
    QTemporaryDir dir;
    // Builds an SGML OFX 1.02 file of 100,000 STMTTRN bookings that are closed but whose inner
    // elements are not.
    QByteArray bytes = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
                       "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1"
                       "<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>2"
                       "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST><DTSTART>20200101<DTEND>20221231\n";
    for (int i = 0; i < 100000; ++i)
        bytes += "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20200101<TRNAMT>-1.25<FITID>" + QByteArray::number(i)
            + "<NAME>Shop</STMTTRN>\n";
    bytes += "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
    const QString path = writeFile(dir.path(), QStringLiteral("huge.ofx"), bytes);

    QElapsedTimer sinceStart;
    sinceStart.start();
    QElapsedTimer sinceCancel;
    StatementReadOptions options;
    options.progress = [&](qint64) {
        // For the first 500 ms reading continues, so the refusal comes after parsing is under way.
        if (sinceStart.elapsed() < 500)
            return true;
        // The cancel timer starts only at the first refusal, and sinceCancel.isValid proves at
        // least one refusal happened.
        if (!sinceCancel.isValid())
            sinceCancel.start();
        return false;
    };
    // OfxStatementReader is called directly rather than through readStatementFile.
    const StatementResult result = OfxStatementReader().read(path, options);
    QVERIFY(result.cancelled);
    QCOMPARE(result.error, QStringLiteral("cancelled"));
    QVERIFY(sinceCancel.isValid());
    // Not a speed target: a cancel that waited for libofx would take a minute.
    QVERIFY2(sinceCancel.elapsed() < 10000, qPrintable(QString::number(sinceCancel.elapsed())));

    // The next reading is not held up by the cancelled one.
    const StatementResult next = readStatementFile(statementFixture(QStringLiteral("card.qfx")));
    QVERIFY2(next.ok(), qPrintable(next.error));
}

void TestStatementReaders::keepsLayoutsByName()
{
    // The first name holds a slash, which QSettings treats as a key separator, and a non-ASCII
    // letter; the test expects it back unchanged.
    QSettings settings;
    CsvLayoutStore store(settings);
    CsvLayout first = layout('\t', 3, false, DateOrder::DayFirst, true);
    first.name = QStringLiteral("Banque/Populaire \u00e9");
    first.dateColumn = 2;
    first.descriptionColumn = 0;
    first.debitColumn = 4;
    first.creditColumn = 5;
    first.balanceColumn = 7;
    first.fileShape = QStringLiteral("header: datum | text | belopp");
    CsvLayout second = layout(';', 0, true, DateOrder::MonthFirst, false);
    second.name = QStringLiteral("credit union");
    second.dateColumn = 0;
    second.amountColumn = 1;
    store.save(first);
    store.save(second);

    QCOMPARE(store.names(), (QStringList{first.name, second.name}));
    // Comparing whole optionals checks every field saved, fileShape and all columns included.
    QCOMPARE(store.layout(first.name), std::optional(first));
    QCOMPARE(store.layout(second.name), std::optional(second));
    QVERIFY(!store.layout(QStringLiteral("unknown")).has_value());

    second.amountColumn = 3; // saving under a name replaces the layout
    store.save(second);
    QCOMPARE(store.layout(second.name)->amountColumn, 3);

    store.remove(first.name);
    QCOMPARE(store.names(), QStringList{second.name});
    // After removal, names and all list only the second layout, as last saved.
    QCOMPARE(store.all(), QVector<CsvLayout>{*store.layout(second.name)});
}

QUILLANE_TEST_MAIN(TestStatementReaders)
#include "tst_statementreaders.moc"
