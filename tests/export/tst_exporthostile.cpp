// Hostile page names and texts exported in every format and read back by the
// real program that imports it: exactly one record per row, nothing more, and
// the totals the pages show.
#include "export/ReaderRun.h"
#include "pages/TestPages.h"
#include "export/ExportRun.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {

// hledger reads files in the locale's encoding, and the hostile names and texts need UTF-8.
const QStringList kUtf8 {QStringLiteral("LC_ALL=C.UTF-8")};
// An absolute interpreter path is used, so the first python3 on PATH is never picked up.
const QString kDebianPython = QStringLiteral("/usr/bin/python3");

// The page a hostile page sits beside, dated after it so that anything the
// hostile page's name or texts opened (a comment block, a record) would
// swallow or change its rows.
const QString kRealPage = QStringLiteral("Real.cbk");

// Both pages: 10.00 at the start; the hostile row pays 12.34 (-2.34, a
// negative balance no CSV guard may touch), then +100, -50, +25.50.
const QString kFinalBalance = QStringLiteral("73.16");
// The opening 10.00 is subtracted from the final balance: -12.34 + 100 - 50 + 25.50 = 63.16, which
// is the change the statement formats report.
const QString kTotalChange = QStringLiteral("63.16");
// Two rows on each of the two pages make four transactions.
constexpr int kTransactions = 4;
constexpr int kPages = 2;

// This is U+FFFD, the character the line-based formats write in place of a control character.
const QString kReplacement = QString(QChar(QChar::ReplacementCharacter));

// The file name that, written raw into a journal, adds a transaction of its
// own and hides every real one after it in a comment block.
const QString kInjectingName = QStringLiteral(
    "j\n2026-03-01 INJECTED\n    expenses:fake    999999.00\n    equity:stolen\ncomment\n.cbk");

// Mirrors the page name as it appears in a QIF memo, with each line feed and carriage return
// turned into U+FFFD.
QString shown(QString text)
{
    return text.replace(QLatin1Char('\n'), kReplacement).replace(QLatin1Char('\r'), kReplacement);
}

// Output that is not JSON gives a null document whose array() and object() are empty, so the count
// checks then fail instead of crashing.
QJsonDocument json(const ReaderRun &run)
{
    return QJsonDocument::fromJson(run.out);
}

// The strict flag makes Python's csv module raise on malformed quoting, so broken quoting turns
// into a nonzero exit; every record is printed as a JSON list of fields.
const char kCsvScript[] = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    print(json.dumps(list(csv.reader(f, strict=True))))
)";

// Amounts are printed as strings of ofxparse's decimal values, so they compare exactly with
// "63.16" and "73.16"; ids, memos and check numbers follow file order.
const char kOfxparseScript[] = R"(
import json, sys, ofxparse
with open(sys.argv[1], 'rb') as f:
    ofx = ofxparse.OfxParser.parse(f)
statement = ofx.account.statement
print(json.dumps({'total': str(sum(t.amount for t in statement.transactions)),
                  'balance': str(statement.balance),
                  'ids': [t.id for t in statement.transactions],
                  'memos': [t.memo for t in statement.transactions],
                  'checks': [t.checknum for t in statement.transactions]}))
)";

// Any record that is not a bank record makes the script die, so an injected header shows up as a
// failed run. Amounts are summed in whole cents and missing fields print as an empty string.
const char kQifScript[] = R"(
use strict; use warnings; use Finance::QIF; use JSON::PP;
my $qif = Finance::QIF->new(file => $ARGV[0]);
my ($cents, @records) = (0);
while (my $record = $qif->next) {
    die "not a bank record: $record->{header}\n" unless $record->{header} eq 'Type:Bank';
    (my $amount = $record->{transaction}) =~ s/,//g;
    $cents += sprintf('%.0f', $amount * 100);
    push @records, {map { $_ => $record->{$_} // '' } qw(payee memo number date)};
}
print JSON::PP->new->canonical->encode({total => sprintf('%.2f', $cents / 100), records => \@records});
)";

} // namespace

// Each export format is one data-driven slot, and every slot runs once per row of hostileTable.
class TestExportHostile : public QObject {
    Q_OBJECT
private slots:
    // Runs before every data row and gives it a fresh temporary directory, so pages from an
    // earlier row never join the next scan.
    void init();
    void csvHasOneRecordPerRowAndNoFormula_data() { hostileTable(); }
    void csvHasOneRecordPerRowAndNoFormula();
    void journalHasOneTransactionPerRow_data() { hostileTable(); }
    void journalHasOneTransactionPerRow();
    void ofxHasOneStatementLinePerRow_data() { hostileTable(); }
    void ofxHasOneStatementLinePerRow();
    void qifHasOneRecordPerRow_data() { hostileTable(); }
    void qifHasOneRecordPerRow();

private:
    // Every slot shares this table, so a row must hold each column even when a format ignores it.
    static void hostileTable();
    // The hostile page of the current row beside the real page, exported.
    QString exported(ExportFormat format);

    // Replacing the pointer in init drops the previous row's directory.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestExportHostile::hostileTable()
{
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QString>("checkNumber");
    QTest::addColumn<QString>("description");
    // What each reader must see. The line-based formats show a control
    // character as U+FFFD and a tab as a space; the journal's readers drop
    // the blanks around a description.
    QTest::addColumn<QString>("csvCheck");
    // The csv columns hold what Python's csv reader returns, where formula-like text gets a
    // leading apostrophe.
    QTest::addColumn<QString>("csvDescription");
    QTest::addColumn<QString>("csvPage");
    // The line columns hold what the OFX and QIF readers and ledger's code field see.
    QTest::addColumn<QString>("lineCheck");
    QTest::addColumn<QString>("lineDescription");
    // The journal column holds the description as hledger and ledger report it, with a leading "("
    // or ";" written as the fullwidth U+FF08 or U+FF1B.
    QTest::addColumn<QString>("journalDescription");

    // This is the default name of the hostile page when only its description or check number is
    // hostile.
    const QString page = QStringLiteral("Hostile.cbk");
    const QString dentist = QStringLiteral("Dentist");
    // Only the page name is hostile here: the check number is empty and the description is a plain
    // "Dentist" in every format.
    const auto pageNamed = [&](const char *row, const QString &name, const QString &csvPage) {
        QTest::newRow(row) << name << QString() << dentist << QString() << dentist << csvPage << QString() << dentist
                           << dentist;
    };
    // Only the description is hostile, and the page keeps the plain name.
    const auto describedAs = [&](const char *row, const QString &description, const QString &csv,
                                 const QString &line, const QString &journal) {
        QTest::newRow(row) << page << QString() << description << QString() << csv << page << QString() << line
                           << journal;
    };
    // Only the check number is hostile, and the description is a plain "Rent".
    const auto numbered = [&](const char *row, const QString &checkNumber, const QString &csv, const QString &line) {
        const QString rent = QStringLiteral("Rent");
        QTest::newRow(row) << page << checkNumber << rent << csv << rent << page << line << rent << rent;
    };
    // Each of NUL, VT and FF becomes U+FFFD, so "Pay\0ee\vwith\ffeeds" reads as Pay, U+FFFD, ee,
    // U+FFFD, with, U+FFFD, feeds.
    const QString shownNul = QStringLiteral("Pay%1ee%1with%1feeds").arg(kReplacement);

    pageNamed("a page name that writes a transaction", kInjectingName, kInjectingName);
    // These lines carry QIF markers ("^" to end a record, then date and amount lines), so the name
    // must not split into a -999.00 record.
    const QString endsRecord = QStringLiteral("q\n^\nD2026-01-01\nT-999.00\n^\n.cbk");
    pageNamed("a page name that ends a QIF record", endsRecord, endsRecord);
    // The guard applies even when a carriage return comes before the "=", so the CSV page column
    // starts with an apostrophe.
    pageNamed("a page name starting with a carriage return and a formula", QStringLiteral("\r=1+1.cbk"),
              QStringLiteral("'\r=1+1.cbk"));
    pageNamed("a page name that is a formula", QStringLiteral("=HYPERLINK(\"x\").cbk"),
              QStringLiteral("'=HYPERLINK(\"x\").cbk"));
    // Parentheses, a semicolon and a literal "%2" mean something in a journal or a format string;
    // the CSV keeps them as written.
    pageNamed("a page name with a code, a placeholder and a comment", QStringLiteral("(x) 100%2 off; y.cbk"),
              QStringLiteral("(x) 100%2 off; y.cbk"));
    describedAs("NUL, VT and FF in a description", QStringLiteral("Pay%1ee\vwith\ffeeds").arg(QChar(0)), shownNul,
                shownNul, shownNul);
    describedAs("a description that opens a code", QStringLiteral("(code) desc"), QStringLiteral("(code) desc"),
                QStringLiteral("(code) desc"), QStringLiteral("\uFF08code) desc"));
    // After a leading tab, the CSV keeps the tab behind the apostrophe, the line formats show a
    // space, and the journal drops the blank and writes the fullwidth parenthesis.
    describedAs("a description that opens a code after a tab", QStringLiteral("\t(code) desc"),
                QStringLiteral("'\t(code) desc"), QStringLiteral(" (code) desc"), QStringLiteral("\uFF08code) desc"));
    describedAs("a description that opens a comment", QStringLiteral("; comment"), QStringLiteral("; comment"),
                QStringLiteral("; comment"), QStringLiteral("\uFF1B comment"));
    // Only the CSV guards a formula; the journal and the line formats keep "=1+1" unchanged.
    describedAs("a description that is a formula", QStringLiteral("=1+1"), QStringLiteral("'=1+1"),
                QStringLiteral("=1+1"), QStringLiteral("=1+1"));
    describedAs("a formula after a tab", QStringLiteral("\t=1+1"), QStringLiteral("'\t=1+1"), QStringLiteral(" =1+1"),
                QStringLiteral("=1+1"));
    // A negative-looking description is guarded, although the -2.34 balance column is not.
    describedAs("a description that is a negative number", QStringLiteral("-5"), QStringLiteral("'-5"),
                QStringLiteral("-5"), QStringLiteral("-5"));
    describedAs("a description that calls a function", QStringLiteral("@SUM(A1:A9)"), QStringLiteral("'@SUM(A1:A9)"),
                QStringLiteral("@SUM(A1:A9)"), QStringLiteral("@SUM(A1:A9)"));
    // A carriage return inside a description reads as a space in every format, not as U+FFFD.
    describedAs("a carriage return inside a description", QStringLiteral("one\rtwo"), QStringLiteral("one two"),
                QStringLiteral("one two"), QStringLiteral("one two"));
    numbered("a check number that is a formula", QStringLiteral("+1"), QStringLiteral("'+1"), QStringLiteral("+1"));
    // The VT becomes U+FFFD while the caret stays as text, so it must not end the QIF record.
    numbered("a check number with a VT and a caret", QStringLiteral("9\v^"), QStringLiteral("9%1^").arg(kReplacement),
             QStringLiteral("9%1^").arg(kReplacement));
}

void TestExportHostile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Writes the hostile page and kRealPage into a pages folder, scans it month-first and exports
// out.<extension>. On any failure it warns and returns an empty path, which the callers' isEmpty
// checks turn into a failure.
QString TestExportHostile::exported(ExportFormat format)
{
    // QFETCH works here only because exported is called from inside a data-driven slot.
    QFETCH(QString, pageName);
    QFETCH(QString, checkNumber);
    QFETCH(QString, description);
    const QString pages = m_dir->filePath(QStringLiteral("pages"));
    if (!QDir().mkpath(pages))
        return {};
    // The hostile page opens at 10.00; row 1 pays 12.34, giving -2.34, and row 2 adds 100, giving
    // 97.66.
    savePage(QDir(pages).filePath(pageName),
             pageTexts(QStringLiteral("10.00"),
                       {{checkNumber, QStringLiteral("2/1/2026"), description, QStringLiteral("12.34"), {}, {}},
                        {{}, QStringLiteral("2/2/2026"), QStringLiteral("Salary"), {}, QStringLiteral("100"), {}}}));
    // The real page opens at 97.66, the hostile page's closing balance, and its March dates come
    // after February. Its rows take it to 97.66 - 50 + 25.50 = 73.16.
    savePage(QDir(pages).filePath(kRealPage),
             pageTexts(QStringLiteral("97.66"),
                       {{QStringLiteral("301"), QStringLiteral("3/2/2026"), QStringLiteral("Rent"),
                         QStringLiteral("50"), {}, {}},
                        {{}, QStringLiteral("3/3/2026"), QStringLiteral("Pay"), {}, QStringLiteral("25.50"), {}}}));
    // Month-first reading makes "2/1/2026" February 1.
    const PageSequence history = PageSequence::scanPaths({pages}, monthFirst());
    if (!history.ok()) {
        qWarning("%s", qPrintable(history.error()));
        return {};
    }
    const QString file = m_dir->filePath(QStringLiteral("out.") + exportFormatExtension(format));
    const QString error = ExportRun::writeFile(history, format, file);
    if (!error.isEmpty()) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    return file;
}

void TestExportHostile::csvHasOneRecordPerRowAndNoFormula()
{
    QFETCH(QString, csvCheck);
    QFETCH(QString, csvDescription);
    QFETCH(QString, csvPage);
    const QString csv = exported(ExportFormat::Csv);
    QVERIFY(!csv.isEmpty());

    const ReaderRun parsed = runReader(kDebianPython, {QStringLiteral("-c"), QString::fromLatin1(kCsvScript), csv});
    QVERIFY2(parsed.exitCode == 0, qPrintable(parsed.describe(QStringLiteral("python3 csv"))));
    const QJsonArray records = json(parsed).array();
    // 1 header + 2 page openings + 4 rows = 7 records.
    QCOMPARE(records.size(), 1 + kPages + kTransactions); // the header, an opening line per page, the rows
    for (const QJsonValue &record : records)
        QCOMPARE(record.toArray().size(), 10);
    QCOMPARE(records.at(1).toArray().at(6).toString(), csvPage); // the opening line names its page guarded too
    // The records run in order: 0 header, 1 hostile opening, 2 hostile row 1, 3 hostile row 2, 4
    // real opening. Columns 1, 2, 3, 5 and 6 are check, description, amount, balance and page.
    const QJsonArray hostile = records.at(2).toArray();
    QCOMPARE(hostile.at(1).toString(), csvCheck);
    QCOMPARE(hostile.at(2).toString(), csvDescription);
    QCOMPARE(hostile.at(3).toString(), QStringLiteral("12.34"));
    QCOMPARE(hostile.at(5).toString(), QStringLiteral("-2.34")); // a balance is never guarded
    QCOMPARE(hostile.at(6).toString(), csvPage);
    QCOMPARE(records.at(4).toArray().at(6).toString(), kRealPage);

    // The rules file is taken from the source tree named by QUILLANE_SOURCE_DIR.
    const ReaderRun print = runReader(QStringLiteral("hledger"),
                                      {QStringLiteral("-f"), csv, QStringLiteral("--rules-file"),
                                       qEnvironmentVariable("QUILLANE_SOURCE_DIR") + QStringLiteral("/resources/quillane.csv.rules"),
                                       QStringLiteral("print"),
                                       QStringLiteral("-O"), QStringLiteral("json")},
                                      {}, kUtf8);
    QVERIFY2(print.exitCode == 0, qPrintable(print.describe(QStringLiteral("hledger print"))));
    const QJsonArray transactions = json(print).array();
    // hledger reads no header line, so it sees two openings and four rows.
    QCOMPARE(transactions.size(), kPages + kTransactions);
    // Transaction 0 is the hostile page's opening, and 1 is its first row.
    QCOMPARE(transactions.at(1).toObject().value(QStringLiteral("tdescription")).toString(), csvDescription);
}

void TestExportHostile::journalHasOneTransactionPerRow()
{
    QFETCH(QString, lineCheck);
    QFETCH(QString, journalDescription);
    const QString journal = exported(ExportFormat::Journal);
    QVERIFY(!journal.isEmpty());

    const ReaderRun check = runReader(QStringLiteral("hledger"), {QStringLiteral("-f"), journal, QStringLiteral("check")}, {}, kUtf8);
    QVERIFY2(check.exitCode == 0, qPrintable(check.describe(QStringLiteral("hledger check"))));
    const ReaderRun print = runReader(QStringLiteral("hledger"),
                                      {QStringLiteral("-f"), journal, QStringLiteral("print"), QStringLiteral("-O"),
                                       QStringLiteral("json")},
                                      {}, kUtf8);
    QVERIFY2(print.exitCode == 0, qPrintable(print.describe(QStringLiteral("hledger print"))));
    const QJsonArray transactions = json(print).array();
    QCOMPARE(transactions.size(), kPages + kTransactions); // an opening transaction per page
    // Any posting to another account, such as the expenses:fake that kInjectingName would add,
    // fails here.
    const QSet<QString> declared {QStringLiteral("assets:checking"), QStringLiteral("expenses:unknown"),
                                  QStringLiteral("income:unknown"), QStringLiteral("equity:opening balances")};
    // Cents are summed from hledger's exact mantissa instead of floating amounts.
    qint64 checkingCents = 0;
    for (const QJsonValue &value : transactions) {
        for (const QJsonValue &posting : value.toObject().value(QStringLiteral("tpostings")).toArray()) {
            const QString account = posting.toObject().value(QStringLiteral("paccount")).toString();
            QVERIFY2(declared.contains(account), qPrintable(account));
            if (account != QStringLiteral("assets:checking"))
                continue;
            const QJsonObject quantity = posting.toObject()
                                             .value(QStringLiteral("pamount"))
                                             .toArray()
                                             .at(0)
                                             .toObject()
                                             .value(QStringLiteral("aquantity"))
                                             .toObject();
            // Two decimal places make the mantissa a count of cents; -12.34 has a mantissa of
            // -1234.
            QCOMPARE(quantity.value(QStringLiteral("decimalPlaces")).toInt(), 2);
            checkingCents += qint64(quantity.value(QStringLiteral("decimalMantissa")).toDouble());
        }
    }
    // The sum includes both openings, and 10 - 12.34 + 100 - 50 + 25.50 already makes 73.16, so
    // the real page's opening must add nothing to checking.
    QCOMPARE(QString::number(double(checkingCents) / 100, 'f', 2), kFinalBalance);
    const QJsonObject hostile = transactions.at(1).toObject();
    QCOMPARE(hostile.value(QStringLiteral("tcode")).toString(), lineCheck);
    QCOMPARE(hostile.value(QStringLiteral("tdescription")).toString(), journalDescription);

    // --empty keeps zero-amount postings in the register, and the format prints code, payee and
    // amount separated by tabs.
    const ReaderRun ledger = runReader(QStringLiteral("ledger"),
                                       {QStringLiteral("-f"), journal, QStringLiteral("--pedantic"), QStringLiteral("reg"),
                                        QStringLiteral("--empty"), QStringLiteral("assets:checking"), QStringLiteral("--format"),
                                        QStringLiteral("%(code)\t%(payee)\t%(quantity(amount))\n")});
    QVERIFY2(ledger.exitCode == 0, qPrintable(ledger.describe(QStringLiteral("ledger --pedantic reg"))));
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList lines = QString::fromUtf8(ledger.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), kPages + kTransactions);
    double sum = 0;
    // The section from field 2 onward is the amount.
    for (const QString &line : lines)
        sum += line.section(QLatin1Char('\t'), 2).toDouble();
    QCOMPARE(QString::number(sum, 'f', 2), kFinalBalance);
    QCOMPARE(lines.at(1).section(QLatin1Char('\t'), 0, 0), lineCheck);
    QCOMPARE(lines.at(1).section(QLatin1Char('\t'), 1, 1), journalDescription);
}

void TestExportHostile::ofxHasOneStatementLinePerRow()
{
    QFETCH(QString, lineCheck);
    QFETCH(QString, lineDescription);
    const QString ofx = exported(ExportFormat::Ofx);
    QVERIFY(!ofx.isEmpty());

    const ReaderRun dump = runReader(QStringLiteral("ofxdump"), {ofx});
    QVERIFY2(dump.exitCode == 0, qPrintable(dump.describe(QStringLiteral("ofxdump"))));
    // ofxdump can exit 0 while it reports errors on standard error.
    QVERIFY2(!dump.err.contains("ERROR"), dump.err.constData());
    // ofxdump prints this line once per statement transaction, and the openings are not
    // transactions.
    QCOMPARE(dump.out.count("Financial institution's ID for this transaction"), kTransactions);
    QVERIFY2(dump.out.contains(lineDescription.trimmed().toUtf8()), dump.out.constData());

    const ReaderRun parsed = runReader(kDebianPython, {QStringLiteral("-c"), QString::fromLatin1(kOfxparseScript), ofx});
    QVERIFY2(parsed.exitCode == 0, qPrintable(parsed.describe(QStringLiteral("ofxparse"))));
    const QJsonObject statement = json(parsed).object();
    // The total is the change without the 10.00 opening, while the statement balance is the final
    // one.
    QCOMPARE(statement.value(QStringLiteral("total")).toString(), kTotalChange);
    QCOMPARE(statement.value(QStringLiteral("balance")).toString(), kFinalBalance);
    const QJsonArray ids = statement.value(QStringLiteral("ids")).toArray();
    QCOMPARE(ids.size(), kTransactions);
    QSet<QString> distinct;
    for (const QJsonValue &id : ids)
        distinct.insert(id.toString());
    // Ids must be distinct, or an importing program could merge rows.
    QCOMPARE(distinct.size(), kTransactions);
    // ofxparse drops the blanks around a text.
    QCOMPARE(statement.value(QStringLiteral("memos")).toArray().at(0).toString(), lineDescription.trimmed());
    const QJsonValue check = statement.value(QStringLiteral("checks")).toArray().at(0);
    // ofxparse gives null for a missing check number, and this is compared as an empty string.
    QCOMPARE(check.isNull() ? QString() : check.toString(), lineCheck);
}

void TestExportHostile::qifHasOneRecordPerRow()
{
    QFETCH(QString, pageName);
    QFETCH(QString, lineCheck);
    QFETCH(QString, lineDescription);
    const QString qif = exported(ExportFormat::Qif);
    QVERIFY(!qif.isEmpty());

    const ReaderRun perl = runReader(QStringLiteral("perl"), {QStringLiteral("-e"), QString::fromLatin1(kQifScript), qif});
    QVERIFY2(perl.exitCode == 0, qPrintable(perl.describe(QStringLiteral("perl Finance::QIF"))));
    const QJsonObject read = json(perl).object();
    QCOMPARE(read.value(QStringLiteral("total")).toString(), kTotalChange);
    const QJsonArray records = read.value(QStringLiteral("records")).toArray();
    // Only the four rows are records, because the page openings are not written as QIF
    // transactions.
    QCOMPARE(records.size(), kTransactions);
    const QJsonObject hostile = records.at(0).toObject();
    QCOMPARE(hostile.value(QStringLiteral("payee")).toString(), lineDescription);
    QCOMPARE(hostile.value(QStringLiteral("number")).toString(), lineCheck);
    // The memo names the page, shown with U+FFFD for line breaks, and the row, so record 0 is row
    // 1 of the hostile page.
    QCOMPARE(hostile.value(QStringLiteral("memo")).toString(), shown(pageName) + QStringLiteral(" row 1"));
    // Record 3 is row 2 of the real page.
    QCOMPARE(records.at(3).toObject().value(QStringLiteral("memo")).toString(), kRealPage + QStringLiteral(" row 2"));
}

QUILLANE_TEST_MAIN(TestExportHostile)
#include "tst_exporthostile.moc"
