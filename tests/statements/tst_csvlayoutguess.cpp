// A bank's CSV whose header does not name its columns in the usual ways:
// the layout guessed as a start, the first rows as a layout reads them (by
// the reader's own rules, a row that does not read saying why), and a saved
// layout chosen by the shape of the file it was made for.
#include "StatementFixtures.h"
#include "statements/CsvLayoutGuess.h"
#include "statements/CsvStatementReader.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

// These declarations let DateOrder and CsvLayout serve as column types for QTest::addColumn and
// QFETCH.
Q_DECLARE_METATYPE(DateOrder)
Q_DECLARE_METATYPE(CsvLayout)

namespace {

// Reads a fixture whole; a missing fixture ends the run through qFatal.
QByteArray fixtureBytes(const QString &name)
{
    QFile file(statementFixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// "delimiter skip header | date description memo amount debit credit check balance | order comma"
QString describeLayout(const CsvLayout &layout)
{
    // A tab is spelled out as "tab"; any other delimiter is shown as its own character.
    const QString delimiter = layout.delimiter == '\t' ? QStringLiteral("tab") : QString(QLatin1Char(layout.delimiter));
    // Column indices print as stored, with -1 for a column the layout lacks. The memo column sits
    // between description and amount here, although columns() never sets it.
    return QStringLiteral("%1 %2 %3 | %4 %5 %6 %7 %8 %9 %10 %11 | %12 %13")
        .arg(delimiter)
        .arg(layout.skipLines)
        .arg(layout.hasHeader ? QStringLiteral("header") : QStringLiteral("no-header"))
        .arg(layout.dateColumn)
        .arg(layout.descriptionColumn)
        .arg(layout.memoColumn)
        .arg(layout.amountColumn)
        .arg(layout.debitColumn)
        .arg(layout.creditColumn)
        .arg(layout.checkNumberColumn)
        .arg(layout.balanceColumn)
        .arg(layout.dateOrder == DateOrder::DayFirst ? QStringLiteral("dmy") : QStringLiteral("mdy"))
        .arg(layout.decimalComma ? QStringLiteral("comma") : QStringLiteral("point"));
}

// "line | date | amount | description | check | balance" or "line | why"
QString describePreview(const CsvPreview &preview)
{
    QStringList lines;
    for (const CsvPreviewRow &row : preview.rows)
        lines << (row.reads() ? QStringList {QString::number(row.line), row.date.toString(Qt::ISODate), row.amount,
                                             row.description, row.checkNumber, row.balance}
                              : QStringList {QString::number(row.line), row.problem})
                     .join(QStringLiteral(" | "));
    // A preview error is added after the rows, so rows read before a failure still show, as in the
    // unclosed-quote case.
    if (!preview.error.isEmpty())
        lines << QStringLiteral("error: ") + preview.error;
    return lines.join(QLatin1Char('\n'));
}

// The list is read by position and needs seven values in the order its name spells: date,
// description, amount, debit, credit, check number and balance, with -1 for an unused column. The
// defaults are month first and a decimal point.
CsvLayout columns(char delimiter, int skip, bool header, std::initializer_list<int> dateDescAmountDebitCreditCheckBalance,
                  DateOrder order = DateOrder::MonthFirst, bool comma = false)
{
    CsvLayout layout;
    layout.delimiter = delimiter;
    layout.skipLines = skip;
    layout.hasHeader = header;
    const int *c = dateDescAmountDebitCreditCheckBalance.begin();
    layout.dateColumn = c[0];
    layout.descriptionColumn = c[1];
    layout.amountColumn = c[2];
    layout.debitColumn = c[3];
    layout.creditColumn = c[4];
    layout.checkNumberColumn = c[5];
    layout.balanceColumn = c[6];
    layout.dateOrder = order;
    layout.decimalComma = comma;
    return layout;
}

} // namespace

class CsvLayoutGuessTest : public QObject {
    Q_OBJECT
private slots:
    void guessesAStart_data();
    void guessesAStart();
    void previewReadsAsTheReaderDoes_data();
    void previewReadsAsTheReaderDoes();
    void savedLayoutReadsFilesOfItsShape_data();
    void savedLayoutReadsFilesOfItsShape();
};

void CsvLayoutGuessTest::guessesAStart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<DateOrder>("preferred");
    QTest::addColumn<QString>("expected");

    // Every row prefers month first, yet two guesses come out day first, so the file's own dates
    // can override the preferred order.
    const DateOrder mdy = DateOrder::MonthFirst;
    QTest::newRow("no header, tab, a line before the table")
        << "no-header.tsv" << mdy << "tab 1 no-header | 0 -1 -1 -1 -1 -1 -1 -1 | mdy point";
    QTest::newRow("semicolons, header named, decimal comma, day first")
        << "payee-debit-credit.csv" << mdy << "; 0 header | 0 1 -1 -1 2 3 -1 -1 | dmy comma";
    // Traced: date 0, description 2, memo and amount -1, debit 3, credit 4, check number 1,
    // balance 5, after four skipped lines.
    QTest::newRow("account lines before the header")
        << "account-info.csv" << mdy << ", 4 header | 0 2 -1 -1 3 4 1 5 | mdy point";
    QTest::newRow("header names some columns, two lines before it")
        << "unnamed-columns.csv" << mdy << "; 2 header | 0 1 -1 -1 -1 -1 -1 3 | dmy comma";
}

void CsvLayoutGuessTest::guessesAStart()
{
    QFETCH(QString, file);
    QFETCH(DateOrder, preferred);
    QTEST(describeLayout(guessCsvLayout(fixtureBytes(file), preferred)), "expected");
}

void CsvLayoutGuessTest::previewReadsAsTheReaderDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<CsvLayout>("layout");
    // Caps how many rows the preview reads.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("expected");

    const DateOrder dmy = DateOrder::DayFirst;
    // Debit and credit merge into one signed amount, so the purchases read negative and the
    // payment positive. Decimal commas are printed with a point.
    QTest::newRow("(b) debit and credit, decimal commas, day first")
        << fixtureBytes(QStringLiteral("payee-debit-credit.csv")) << columns(';', 0, true, {0, 1, -1, 2, 3, -1, -1}, dmy, true)
        << 10
        << "2 | 2026-02-14 | -58.12 | Grocery Outlet #112 |  | \n"
           "3 | 2026-02-21 | -1205.00 | Airline \"Blue\" tickets |  | \n"
           "4 | 2026-03-01 | 500.00 | Payment - thank you |  | \n"
           "5 | 2026-03-13 | -4.80 | Caf\u00e9 M\u00fcller |  | ";
    QTest::newRow("(b) read month first: the day-first dates do not read")
        << fixtureBytes(QStringLiteral("payee-debit-credit.csv")) << columns(';', 0, true, {0, 1, -1, 2, 3, -1, -1}, DateOrder::MonthFirst, true)
        << 1 << "2 | the date \"14.02.2026\" reads only day first, but the file is read month first: choose the other date order";
    QTest::newRow("(c) four lines of account details skipped, two rows shown")
        << fixtureBytes(QStringLiteral("account-info.csv")) << columns(',', 4, true, {0, 2, -1, 3, 4, 1, 5}) << 2
        << "6 | 2026-03-02 | 200.00 | ONLINE TRANSFER FROM SAVINGS |  | 1200.00\n"
           "7 | 2026-03-05 | -75.25 | CHECK 1043 | 1043 | 1124.75";
    QTest::newRow("(c) too few lines skipped: the account lines do not read")
        << fixtureBytes(QStringLiteral("account-info.csv")) << columns(',', 0, false, {0, 1, 1, -1, -1, -1, -1}) << 1
        << "1 | the date \"Account Name:\" is not a date this program reads (for example 2026-03-01 or 3/1/2026)";
    QTest::newRow("a ragged row says why; the rows around it read")
        << QByteArray("Date,Text,Amount\n3/1/2026,Shop,-1.00\n3/2/2026,Short\n3/3/2026,Pay,2.00\n")
        << columns(',', 0, true, {0, 1, 2, -1, -1, -1, -1}) << 10
        << "2 | 2026-03-01 | -1.00 | Shop |  | \n"
           "3 | the row has 2 columns, but the layout reads column 3 (amount); the layout does not fit this file\n"
           "4 | 2026-03-03 | 2.00 | Pay |  | ";
    // The text after the colon is not pinned, so this row is checked only as a prefix.
    QTest::newRow("an amount that does not read")
        << QByteArray("3/1/2026,Shop,12..5\n") << columns(',', 0, false, {0, 1, 2, -1, -1, -1, -1}) << 10
        << "1 | the amount \"12..5\" does not read: ";
    // A layout with neither an amount column nor a debit and credit pair gives both a row problem
    // and a preview error with the same text.
    QTest::newRow("no amount column yet: the layout says what it lacks")
        << QByteArray("3/1/2026,Shop,1.00\n") << columns(',', 0, false, {0, 1, -1, -1, -1, -1, -1}) << 10
        << "1 | the layout names neither an amount column nor both a debit and a credit column\n"
           "error: the layout names neither an amount column nor both a debit and a credit column";
    QTest::newRow("an unclosed quote: the rows before it, and the line")
        << QByteArray("3/1/2026,Shop,1.00\n3/2/2026,\"Open,2.00\n") << columns(',', 0, false, {0, 1, 2, -1, -1, -1, -1})
        << 10
        << "1 | 2026-03-01 | 1.00 | Shop |  | \n"
           "error: line 2: a quoted field is not closed, or a quote stands inside an unquoted field";
}

void CsvLayoutGuessTest::previewReadsAsTheReaderDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(CsvLayout, layout);
    QFETCH(int, rows);
    QFETCH(QString, expected);
    const QString shown = describePreview(CsvStatementReader::preview(bytes, layout, rows));
    // An expected text ending in ": " is matched as a prefix, and on failure the whole preview is
    // printed.
    if (expected.endsWith(QStringLiteral(": ")))
        QVERIFY2(shown.startsWith(expected), qPrintable(shown));
    else
        QCOMPARE(shown, expected);
}

void CsvLayoutGuessTest::savedLayoutReadsFilesOfItsShape_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("read");

    // Made for unnamed-columns.csv; a later month of the same bank.
    QTest::newRow("the same bank, April") << QByteArray("Account statement;Checking 4471\n;\n"
                                                        "Booked;Description;Sum;Balance\n"
                                                        "02.04.2026;RENT;-700,00;1.408,58\n")
                                          << "2026-04-02 -700.00 RENT, closing 1408.58, layout Bank of Semicolons";
    // Upper case and extra spaces around header cells still match the saved shape.
    QTest::newRow("header cells in another case and spacing") << QByteArray("Account statement;Checking 4471\n;\n"
                                                                            "BOOKED ; description;Sum;  Balance\n"
                                                                            "02.04.2026;RENT;-700,00;1.408,58\n")
                                                              << "2026-04-02 -700.00 RENT, closing 1408.58, layout Bank of Semicolons";
    // "Saldo" in place of "Balance" changes the shape, so no saved layout applies and the reader
    // asks for one.
    QTest::newRow("another bank's header: a layout is asked for")
        << QByteArray("Info\n;\nBooked;Text;Sum;Saldo\n02.04.2026;RENT;-700,00;1.408,58\n") << "needs a layout";
    // A header that names date, description and amount reads without a saved layout, leaving the
    // layout name empty and the closing balance as none.
    QTest::newRow("a header that names the columns needs no saved layout")
        << QByteArray("Date,Description,Amount\n04/02/2026,RENT,-700.00\n") << "2026-04-02 -700.00 RENT, closing none, layout ";
}

void CsvLayoutGuessTest::savedLayoutReadsFilesOfItsShape()
{
    const QByteArray march = fixtureBytes(QStringLiteral("unnamed-columns.csv"));
    CsvLayout saved = columns(';', 2, true, {0, 1, 2, -1, -1, -1, 3}, DateOrder::DayFirst, true);
    saved.name = QStringLiteral("Bank of Semicolons");
    // The shape is taken from the March file with the saved layout, and it is pinned here as the
    // header cells joined by " | ".
    saved.fileShape = csvFileShape(march, saved);
    QCOMPARE(saved.fileShape, QStringLiteral("header: booked | description | sum | balance"));
    // The copy keeps the saved columns but gets another name and shape, and it is listed first. A
    // match on saved must therefore come from the shape, not from the order or the columns.
    CsvLayout other = saved; // another bank's, of another shape
    other.name = QStringLiteral("Other");
    other.fileShape = QStringLiteral("header: x | y");

    QFETCH(QByteArray, bytes);
    StatementReadOptions options;
    options.savedCsvLayouts = {other, saved};
    const StatementResult result = CsvStatementReader::readBytes(bytes, QStringLiteral("April.csv"), options);
    QString read;
    // A file that no saved layout fits, and whose header names no columns, sets needsCsvLayout,
    // and the result is then not ok.
    if (result.needsCsvLayout) {
        QVERIFY(!result.ok());
        QVERIFY2(result.error.startsWith(QStringLiteral("April.csv: no row names the columns")), qPrintable(result.error));
        read = QStringLiteral("needs a layout");
    } else {
        QVERIFY2(result.ok(), qPrintable(result.error));
        // Only the first booking, the closing balance and the chosen layout's name are compared.
        const StatementTransaction &first = result.statement->transactions.first();
        read = QStringLiteral("%1 %2 %3, closing %4, layout %5")
                   .arg(first.date.toString(Qt::ISODate), first.amount.toString(2), first.payee,
                        result.statement->closingBalance ? result.statement->closingBalance->toString(2)
                                                         : QStringLiteral("none"),
                        result.csvLayoutName);
    }
    QTEST(read, "read");
}

QUILLANE_TEST_MAIN(CsvLayoutGuessTest)
#include "tst_csvlayoutguess.moc"
