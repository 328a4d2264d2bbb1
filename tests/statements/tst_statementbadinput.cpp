/*
 * Feeds readStatementFile bad OFX, QIF and CSV files written into a temporary folder and checks
 * that each is refused with a message starting with the file name and pointing to the fault. OFX
 * inputs are assembled from a fixed SGML header, a sign-on block and statement blocks whose
 * bookings are raw text, so a single field can be damaged and its line number predicted. CSV
 * inputs may come with an explicit layout instead of a header row. Separate slots check the size
 * bound, tested before the file is read, and paths that are missing or name a folder.
 */
#include "StatementFixtures.h"
#include "support/TestEnvironment.h"

#include "statements/StatementFile.h"
#include "statements/StatementReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

// Lets the optional layout be a data column, for which QTest needs a registered metatype.
Q_DECLARE_METATYPE(std::optional<CsvLayout>)

namespace {

// A missing fixture ends the whole run with qFatal instead of failing one case.
QByteArray fixtureBytes(const char *name)
{
    QFile file(statementFixture(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

QByteArray sgmlHeader()
{
    return "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
           "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";
}

// One statement response for the given account over January, with the bookings placed after the
// line that opens the statement.
QByteArray ofxStatement(const QByteArray &account, const QByteArray &bookings)
{
    return "<STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1"
           "<ACCTID>" + account + "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST><DTSTART>20260101<DTEND>20260131\r\n"
        + bookings + "</BANKTRANLIST><LEDGERBAL><BALAMT>0<DTASOF>20260131</LEDGERBAL></STMTRS></STMTTRNRS>\r\n";
}

QByteArray ofxFile(const QByteArray &statements)
{
    return sgmlHeader()
        + "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20260201"
          "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n"
        + statements + "</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// One debit on a single line with a fixed FITID of A1, so only its amount varies between cases.
QByteArray booking(const QByteArray &amount)
{
    return "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260105<TRNAMT>" + amount + "<FITID>A1<NAME>Shop</STMTTRN>\r\n";
}

// Column indices count from 0 while messages count from 1: a balance column of 6 is reported as
// "column 7 (balance)"; with no header, the first line is data.
CsvLayout amountLayout(int balanceColumn)
{
    CsvLayout layout;
    layout.dateColumn = 0;
    layout.descriptionColumn = 1;
    layout.amountColumn = 2;
    layout.balanceColumn = balanceColumn;
    layout.hasHeader = false;
    return layout;
}

} // namespace

class TestStatementBadInput : public QObject {
    Q_OBJECT
private slots:
    void refusesWithAClearMessage_data();
    void refusesWithAClearMessage();
    void refusesAFileLargerThanTheBoundBeforeReadingIt();
    void refusesAMissingFileAndAFolder();
};

// Each row names the file, its bytes, an optional CSV layout and the parts the error must hold,
// the first of which must follow the name directly.
void TestStatementBadInput::refusesWithAClearMessage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<CsvLayout>>("csvLayout");
    QTest::addColumn<QStringList>("says"); // after "<name>"

    const std::optional<CsvLayout> none;
    const QByteArray checking = fixtureBytes("checking-102.ofx");

    QTest::newRow("not a statement") << "letter.txt" << QByteArray("Dear bank\nplease send money\n") << none
                                     << QStringList{": this is not a bank statement"};
    // The explicit length of 16 keeps the embedded zero bytes, where the plain char-pointer
    // constructor would stop at the first.
    QTest::newRow("not OFX though named so") << "photo.ofx" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << none
                                             << QStringList{": this is not an OFX or QFX file"};
    QTest::newRow("empty OFX file") << "empty.ofx" << QByteArray() << none << QStringList{": this is not an OFX"};
    // Three fifths of a valid fixture keeps the header but cuts the body short.
    QTest::newRow("truncated OFX") << "cut.ofx" << checking.left(checking.size() * 3 / 5) << none
                                   << QStringList{": the OFX is damaged or cut short"};
    QTest::newRow("OFX header and nothing else") << "header.ofx" << sgmlHeader() << none
                                                 << QStringList{": this is not an OFX or QFX file"};
    QTest::newRow("OFX without a statement") << "signon.ofx"
                                             << sgmlHeader() + "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO"
                                                               "</STATUS><DTSERVER>20260101<LANGUAGE>ENG</SONRS>"
                                                               "</SIGNONMSGSRSV1></OFX>\r\n"
                                             << none << QStringList{": the file holds no bank or card statement"};
    QTest::newRow("OFX amount with thousands separator") << "thousands.ofx" << ofxFile(ofxStatement("2", booking("-1,205.00")))
                                                         << none
                                                         << QStringList{", line 15: the amount \"-1,205.00\" has a thousands separator"};
    QTest::newRow("OFX amount with comma before three digits") << "grouped.ofx" << ofxFile(ofxStatement("2", booking("1,205")))
                                                               << none << QStringList{", line 15:", "\"1,205\""};
    // Two statement blocks for accounts 111 and 222 are refused, the message counting and listing
    // both.
    QTest::newRow("OFX for two accounts") << "two.ofx"
                                          << ofxFile(ofxStatement("111", booking("-1.00")) + ofxStatement("222", booking("-2.00")))
                                          << none << QStringList{": the file holds statements for 2 accounts (1  111, 1  222)"};
    // libofx holds the file to its DTD, which requires an amount.
    QTest::newRow("OFX booking without amount") << "noamount.ofx"
                                                << ofxFile(ofxStatement("2", "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260105"
                                                                             "<FITID>Z9<NAME>Shop</STMTTRN>\r\n"))
                                                << none << QStringList{": the OFX is damaged or cut short"};

    QTest::newRow("QIF without a type line") << "plain.qif" << QByteArray("D1/5/26\nT-3.00\n^\n") << none
                                             << QStringList{": this is not a QIF bank or card statement"};
    QTest::newRow("QIF of categories only") << "cats.qif" << QByteArray("!Type:Cat\nNFood\nE\n^\n") << none
                                            << QStringList{": this is not a QIF bank or card statement"};
    QTest::newRow("empty QIF statement") << "empty.qif" << QByteArray("!Type:Bank\r\n") << none
                                         << QStringList{": the statement holds no bookings"};
    QTest::newRow("QIF date that is no date") << "baddate.qif" << QByteArray("!Type:Bank\nD1/5/26\nT-3\n^\nD2/30/26\nT-1\n^\n")
                                              << none << QStringList{", line 5: the date \"2/30/26\""};
    // Month 14 is impossible, so the date reads only with the day first, and the reader names this
    // instead of choosing.
    QTest::newRow("QIF date only day first reads") << "dayfirst.qif" << QByteArray("!Type:Bank\nD14/02/26\nT-3\n^\n") << none
                                                   << QStringList{", line 2:", "reads only day first"};
    QTest::newRow("QIF amount that does not read") << "badamount.qif" << QByteArray("!Type:Bank\nD1/5/26\nT12abc\n^\n")
                                                   << none << QStringList{", line 3: the amount \"12abc\" does not read"};
    QTest::newRow("QIF booking without amount") << "noamount.qif" << QByteArray("!Type:Bank\nD1/5/26\nPShop\n^\n") << none
                                                << QStringList{", line 2: the booking that starts here has no amount"};
    QTest::newRow("QIF in Latin-1 with a bad date") << "latin.qif" << QByteArray("!Type:Bank\nPCaf\xe9\nD1/5/2x\nT-3\n^\n")
                                                    << none << QStringList{", line 3: the date \"1/5/2x\""};

    QTest::newRow("CSV header only") << "empty.csv" << QByteArray("Date,Description,Amount\r\n") << none
                                     << QStringList{": the statement holds no bookings"};
    // Without recognized column names and without a layout, the reader asks for one.
    QTest::newRow("CSV without a known header") << "export.csv" << QByteArray("when,what,how much\n1/5/26,Shop,-3\n") << none
                                                 << QStringList{": no row names the columns", "choose a layout"};
    // The third line has two fields where the amount needs a third.
    QTest::newRow("CSV with a ragged row") << "ragged.csv" << QByteArray("Date,Description,Amount\n1/5/2026,Shop,-3\n1/6/2026,Cafe\n")
                                           << none << QStringList{", line 3: the row has 2 columns", "column 3 (amount)"};
    QTest::newRow("CSV layout that does not fit") << "short.csv" << QByteArray("1/5/2026,Shop,-3\n")
                                                  << std::optional(amountLayout(6))
                                                  << QStringList{", line 1: the row has 3 columns", "column 7 (balance)",
                                                                 "does not fit"};
    // A layout with only a date column names no amount column at all.
    QTest::newRow("CSV layout without an amount") << "any.csv" << QByteArray("1/5/2026,Shop,-3\n")
                                                  << std::optional([] { CsvLayout l; l.dateColumn = 0; return l; }())
                                                  << QStringList{": the layout names neither an amount column"};
    QTest::newRow("CSV amount that does not read") << "amount.csv"
                                                   << QByteArray("Date,Description,Amount\n1/5/2026,Shop,-3\n1/6/2026,Cafe,three\n")
                                                   << none << QStringList{", line 3: the amount \"three\" does not read"};
    QTest::newRow("CSV balance that does not read") << "balance.csv"
                                                    << QByteArray("Date,Description,Amount,Balance\n1/5/2026,Shop,-3,n/a\n")
                                                    << none << QStringList{", line 2: the balance \"n/a\" does not read"};
    QTest::newRow("CSV date that does not read") << "date.csv"
                                                 << QByteArray("Date,Description,Amount\n1/5/2026,Shop,-3\nsoon,Cafe,-2\n")
                                                 << none << QStringList{", line 3: the date \"soon\""};
    QTest::newRow("CSV row without a date") << "nodate.csv" << QByteArray("Date,Description,Amount\n,Shop,-3\n") << none
                                            << QStringList{", line 2: the row has no date"};
    QTest::newRow("CSV quote left open") << "quote.csv"
                                         << QByteArray("Date,Description,Amount\n1/5/2026,\"Shop,-3\n1/6/2026,Cafe,-2\n")
                                         << none << QStringList{", line 3: a quoted field is not closed"};
    // Semicolons separate the fields and commas mark decimals here; a row must hold exactly one of
    // debit and credit.
    QTest::newRow("CSV with both debit and credit") << "both.csv"
                                                    << QByteArray("Date;Payee;Debit;Credit\n05.01.2026;Shop;3,00;4,00\n") << none
                                                    << QStringList{", line 2: the row has both a debit and a credit"};
    QTest::newRow("CSV with neither debit nor credit") << "neither.csv"
                                                       << QByteArray("Date;Payee;Debit;Credit\n05.01.2026;Shop;;\n") << none
                                                       << QStringList{", line 2: the row has neither a debit nor a credit"};
    // Twenty digits are more than an amount may hold.
    QTest::newRow("CSV amount too long to count") << "long.csv"
                                                  << QByteArray("Date,Description,Amount\n1/5/2026,Shop,12345678901234567890\n")
                                                  << none << QStringList{", line 2: the amount", "more digits than"};
}

// The read must fail without being marked cancelled; every expected part must appear in the error,
// the first right after the file name.
void TestStatementBadInput::refusesWithAClearMessage()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<CsvLayout>, csvLayout);
    QFETCH(QStringList, says);
    QTemporaryDir dir;
    StatementReadOptions options;
    options.csvLayout = csvLayout;
    const StatementResult result = readStatementFile(writeFile(dir.path(), name, bytes), options);
    QVERIFY(!result.ok());
    QVERIFY(!result.cancelled);
    QVERIFY2(result.error.startsWith(name + says.first()), qPrintable(result.error));
    for (const QString &part : says)
        QVERIFY2(result.error.contains(part), qPrintable(result.error));
}

// The file is one byte over kMaxStatementBytes and must be refused on its size alone, the message
// giving the bound as 64 MB.
void TestStatementBadInput::refusesAFileLargerThanTheBoundBeforeReadingIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(kMaxStatementBytes + 1)); // sparse: nothing is written
    file.close();
    const StatementResult result = readStatementFile(path);
    QVERIFY(!result.ok());
    QCOMPARE(result.error, QStringLiteral("huge.csv: the file is larger than a statement may be (at most 64 MB)"));
}

// A missing path and a folder bearing a statement's name are each refused with their own message,
// naming only the last part of the path.
void TestStatementBadInput::refusesAMissingFileAndAFolder()
{
    QTemporaryDir dir;
    const StatementResult missing = readStatementFile(dir.filePath(QStringLiteral("gone.ofx")));
    QCOMPARE(missing.error, QStringLiteral("gone.ofx: the file does not exist"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("march.csv")));
    const StatementResult folder = readStatementFile(dir.filePath(QStringLiteral("march.csv")));
    QCOMPARE(folder.error, QStringLiteral("march.csv: this is not a file"));
}

QUILLANE_TEST_MAIN(TestStatementBadInput)
#include "tst_statementbadinput.moc"
