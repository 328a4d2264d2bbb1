// Every export format read back by the real program that imports it.
#include "export/ReaderRun.h"
#include "pages/TestPages.h"
#include "export/ExportRun.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {

// hledger reads files in the locale's encoding; ours are UTF-8.
const QStringList kUtf8 {QStringLiteral("LC_ALL=C.UTF-8")};

// Debian's own interpreter: the first python3 on PATH may lack ofxparse.
const QString kDebianPython = QStringLiteral("/usr/bin/python3");

// Prints five lines in a fixed order (count, total, balance, space-joined ids and pipe-joined
// payees), and the test reads them by position.
const char kOfxparseScript[] = R"(
import sys, ofxparse
with open(sys.argv[1], 'rb') as f:
    ofx = ofxparse.OfxParser.parse(f)
statement = ofx.account.statement
print(len(statement.transactions))
print(sum(t.amount for t in statement.transactions))
print(statement.balance)
print(' '.join(t.id for t in statement.transactions))
print('|'.join(t.payee for t in statement.transactions))
)";

// Non-bank records are skipped instead of failing, and the amount is summed in whole cents before
// being printed with the count.
const char kQifScript[] = R"(
use strict; use warnings; use Finance::QIF;
my $qif = Finance::QIF->new(file => $ARGV[0]);
my ($count, $cents) = (0, 0);
while (my $record = $qif->next) {
    next unless $record->{header} eq 'Type:Bank';
    $count++;
    (my $amount = $record->{transaction}) =~ s/,//g;
    $cents += sprintf('%.0f', $amount * 100);
}
printf "%d %.2f\n", $count, $cents / 100;
)";

// The amount before an account name in a balance report ("1,663.53  assets:checking").
QString balanceOf(const QByteArray &report, const QString &account)
{
    // The fraction is optional here and padded to two digits: "1,663.5" becomes "1663.50" and
    // "3580" becomes "3580.00". No match yields ".00", which then fails the comparison.
    const QRegularExpression line(QStringLiteral("(-?[0-9][0-9,]*\\.?[0-9]*)\\s+%1\\s*$")
                                      .arg(QRegularExpression::escape(account)),
                                  QRegularExpression::MultilineOption);
    QString amount = line.match(QString::fromUtf8(report)).captured(1);
    amount.remove(QLatin1Char(','));
    if (!amount.contains(QLatin1Char('.')))
        amount += QLatin1String(".00");
    while (amount.section(QLatin1Char('.'), 1).size() < 2)
        amount += QLatin1Char('0');
    return amount;
}

} // namespace

class TestExportReaders : public QObject {
    Q_OBJECT
private slots:
    // Every slot starts from a fresh directory holding the chained pages, and m_folder keeps their
    // expected balance, counts and names.
    void init();
    void journalPassesHledgerAndLedger_data();
    void journalPassesHledgerAndLedger();
    void mistypedBalanceFailsBothJournalReaders();
    void csvReadByHledgerRules_data();
    void csvReadByHledgerRules();
    void ofxReadByOfxdumpAndOfxparse();
    void qifReadByFinanceQif();
    void ofxIdsHoldAfterRenameAndFixedTypo();
    void ofxHeaderNamesAnOfxVersion();

private:
    // Returns an empty string on success or the error text, so callers compare with QString() and
    // a failure prints the error.
    QString exportPages(ExportFormat format, const QString &name, const QStringList &paths);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pages;
    TestFolder m_folder;
};

void TestExportReaders::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_pages = m_dir->filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(m_pages));
    m_folder = writeChainedPages(m_pages);
}

QString TestExportReaders::exportPages(ExportFormat format, const QString &name, const QStringList &paths)
{
    PageReader::Options options;
    // Month-first makes "5/1/2026" May 1.
    options.dateOrder = DateOrder::MonthFirst;
    const PageSequence history = PageSequence::scanPaths(paths, options);
    if (!history.ok())
        return history.error();
    return ExportRun::writeFile(history, format, m_dir->filePath(name));
}

void TestExportReaders::journalPassesHledgerAndLedger_data()
{
    QTest::addColumn<bool>("withBrokenChain");
    QTest::newRow("pages that chain") << false;
    QTest::newRow("a page that breaks the chain") << true;
}

void TestExportReaders::journalPassesHledgerAndLedger()
{
    QFETCH(bool, withBrokenChain);
    // The extra page joins the same folder before export.
    if (withBrokenChain)
        writeBrokenChainPage(m_pages);
    QCOMPARE(exportPages(ExportFormat::Journal, QStringLiteral("x.journal"), {m_pages}), QString());
    const QString journal = m_dir->filePath(QStringLiteral("x.journal"));

    const ReaderRun check = runReader(QStringLiteral("hledger"), {QStringLiteral("-f"), journal, QStringLiteral("check")}, {}, kUtf8);
    QVERIFY2(check.exitCode == 0, qPrintable(check.describe(QStringLiteral("hledger check"))));
    const ReaderRun hledger = runReader(
        QStringLiteral("hledger"), {QStringLiteral("-f"), journal, QStringLiteral("bal"), QStringLiteral("assets:checking")}, {}, kUtf8);
    QVERIFY2(hledger.exitCode == 0, qPrintable(hledger.describe(QStringLiteral("hledger bal"))));
    // In both rows, both readers must report the chained pages' final balance.
    QCOMPARE(balanceOf(hledger.out, QStringLiteral("assets:checking")), m_folder.finalBalance);

    const ReaderRun ledger = runReader(QStringLiteral("ledger"),
                                       {QStringLiteral("-f"), journal, QStringLiteral("--pedantic"), QStringLiteral("bal"),
                                        QStringLiteral("assets:checking")});
    QVERIFY2(ledger.exitCode == 0, qPrintable(ledger.describe(QStringLiteral("ledger --pedantic bal"))));
    QCOMPARE(balanceOf(ledger.out, QStringLiteral("assets:checking")), m_folder.finalBalance);
}

void TestExportReaders::mistypedBalanceFailsBothJournalReaders()
{
    // Row 2 shows 2163.59 where the rows add up to 2163.58.
    savePage(QDir(m_pages).filePath(QStringLiteral("Typo.cbk")),
             pageTexts(QStringLiteral("5000"),
                       {{{}, QStringLiteral("5/1/2026"), QStringLiteral("a"), QStringLiteral("1"), {}, {}},
                        {{}, QStringLiteral("5/2/2026"), QStringLiteral("b"), QStringLiteral("2"), {},
                         QStringLiteral("4997.01"), true}}));
    // 5000 - 1 - 2 leaves 4997.00, but row 2 states 4997.01, so the exported journal must not
    // balance.
    QCOMPARE(exportPages(ExportFormat::Journal, QStringLiteral("typo.journal"),
                         {QDir(m_pages).filePath(QStringLiteral("Typo.cbk"))}),
             QString());
    const QString journal = m_dir->filePath(QStringLiteral("typo.journal"));
    const ReaderRun hledger = runReader(QStringLiteral("hledger"), {QStringLiteral("-f"), journal, QStringLiteral("check")}, {}, kUtf8);
    // started is checked first because a program that never starts keeps exitCode -1, which would
    // pass the nonzero check below.
    QVERIFY2(hledger.started, "hledger must be installed (scripts/install-deps)");
    QVERIFY2(hledger.exitCode != 0, qPrintable(hledger.describe(QStringLiteral("hledger check"))));
    // hledger's error must name the mistyped balance.
    QVERIFY(hledger.err.contains("4997.01"));
    const ReaderRun ledger = runReader(
        QStringLiteral("ledger"), {QStringLiteral("-f"), journal, QStringLiteral("--pedantic"), QStringLiteral("bal")});
    QVERIFY2(ledger.started, "ledger must be installed (scripts/install-deps)");
    QVERIFY2(ledger.exitCode != 0, qPrintable(ledger.describe(QStringLiteral("ledger --pedantic bal"))));
}

void TestExportReaders::csvReadByHledgerRules_data()
{
    QTest::addColumn<QString>("extraPage"); // "", "break" or "late"
    QTest::addColumn<QString>("finalBalance"); // empty: the chained pages' own
    QTest::addColumn<int>("entries");
    QTest::newRow("pages that chain") << "" << "" << 0;
    // Breaking the chain changes the final balance to 9990.00 and adds two entries.
    QTest::newRow("a page that breaks the chain") << "break" << "9990.00" << 2;
    // Only Late.cbk is exported: its opening plus two rows make three entries, and 100 - 10 + 50 -
    // 5 = 135.00.
    QTest::newRow("a late entry and a row with both amounts") << "late" << "" << 3;
}

// The CSV taken into a journal with the rules installed beside the program:
// hledger import writes an entry per row and per page opening, then the
// journal passes check and ends at the last page's balance.
void TestExportReaders::csvReadByHledgerRules()
{
    QFETCH(QString, extraPage);
    QFETCH(QString, finalBalance);
    QFETCH(int, entries);
    QStringList paths {m_pages};
    if (extraPage == QLatin1String("break")) {
        writeBrokenChainPage(m_pages);
    } else if (extraPage == QLatin1String("late")) {
        const QString late = m_dir->filePath(QStringLiteral("Late.cbk"));
        savePage(late, pageTexts(QStringLiteral("100"),
                                 {{{}, QStringLiteral("3/5/2026"), QStringLiteral("both"), QStringLiteral("10"),
                                   QStringLiteral("50"), {}},
                                  {{}, QStringLiteral("3/2/2026"), QStringLiteral("late"), QStringLiteral("5"), {}, {}}}));
        // The late page sits outside the pages folder, so none of the chained pages join it.
        paths = QStringList {late};
        finalBalance = QStringLiteral("135.00");
    }
    if (finalBalance.isEmpty())
        finalBalance = m_folder.finalBalance;
    if (extraPage != QLatin1String("late"))
        entries += m_folder.transactionCount + int(m_folder.pageNames.size()) - 1; // the empty page opens nothing
    QCOMPARE(exportPages(ExportFormat::Csv, QStringLiteral("x.csv"), paths), QString());
    const QString rules = qEnvironmentVariable("QUILLANE_SOURCE_DIR") + QStringLiteral("/resources/quillane.csv.rules");
    QVERIFY(QFile::exists(rules));
    const QString csv = m_dir->filePath(QStringLiteral("x.csv"));
    const ReaderRun print = runReader(QStringLiteral("hledger"),
                                      {QStringLiteral("-f"), csv, QStringLiteral("--rules-file"), rules, QStringLiteral("print")},
                                      {}, kUtf8);
    QVERIFY2(print.exitCode == 0, qPrintable(print.describe(QStringLiteral("hledger print"))));
    // Each entry begins with a "20" year, and the newline put in front lets the first line count
    // too.
    QCOMPARE(("\n" + print.out).count("\n20"), entries);
    if (extraPage.isEmpty()) {
        // These texts survive only when hledger reads the file as UTF-8.
        QVERIFY2(print.out.contains("Café Zoë — 東京 Москва"), print.out.constData());
        QVERIFY2(print.out.contains("Grocer, \"Fresh\" & Co; Main St <2>"), print.out.constData());
    }

    // hledger import needs an existing journal, so an empty one is created first.
    const QString journal = m_dir->filePath(QStringLiteral("main.journal"));
    QFile empty(journal);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    const ReaderRun import = runReader(QStringLiteral("hledger"),
                                       {QStringLiteral("-f"), journal, QStringLiteral("import"), csv,
                                        QStringLiteral("--rules-file"), rules}, {}, kUtf8);
    QVERIFY2(import.exitCode == 0, qPrintable(import.describe(QStringLiteral("hledger import"))));
    const ReaderRun check = runReader(QStringLiteral("hledger"), {QStringLiteral("-f"), journal, QStringLiteral("check")}, {}, kUtf8);
    QVERIFY2(check.exitCode == 0, qPrintable(check.describe(QStringLiteral("hledger check"))));
    const ReaderRun bal = runReader(QStringLiteral("hledger"),
                                    {QStringLiteral("-f"), journal, QStringLiteral("bal"), QStringLiteral("assets:checking")}, {}, kUtf8);
    QVERIFY2(bal.exitCode == 0, qPrintable(bal.describe(QStringLiteral("hledger bal"))));
    QCOMPARE(balanceOf(bal.out, QStringLiteral("assets:checking")), finalBalance);
}

void TestExportReaders::ofxReadByOfxdumpAndOfxparse()
{
    QCOMPARE(exportPages(ExportFormat::Ofx, QStringLiteral("x.ofx"), {m_pages}), QString());
    // A second export of the same pages is compared below to show that its ids repeat.
    QCOMPARE(exportPages(ExportFormat::Ofx, QStringLiteral("again.ofx"), {m_pages}), QString());
    const QString ofx = m_dir->filePath(QStringLiteral("x.ofx"));

    const ReaderRun dump = runReader(QStringLiteral("ofxdump"), {ofx});
    QVERIFY2(dump.exitCode == 0, qPrintable(dump.describe(QStringLiteral("ofxdump"))));
    QVERIFY2(!dump.err.contains("ERROR"), dump.err.constData());
    // OFX counts only rows, with no opening transactions.
    QCOMPARE(dump.out.count("Financial institution's ID for this transaction"), m_folder.transactionCount);

    const ReaderRun parsed = runReader(kDebianPython, {QStringLiteral("-c"), QString::fromLatin1(kOfxparseScript), ofx});
    QVERIFY2(parsed.exitCode == 0, qPrintable(parsed.describe(QStringLiteral("ofxparse"))));
    const QStringList lines = QString::fromUtf8(parsed.out).split(QLatin1Char('\n'));
    // value() returns an empty string for a missing line, so short output fails a comparison
    // instead of going out of range.
    QCOMPARE(lines.value(0).toInt(), m_folder.transactionCount);
    QCOMPARE(lines.value(1), m_folder.totalChange);
    QCOMPARE(lines.value(2), m_folder.finalBalance);
    const QStringList ids = lines.value(3).split(QLatin1Char(' '));
    // Every row needs its own id.
    QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), m_folder.transactionCount);
    QVERIFY(lines.value(4).contains(QStringLiteral("Café Zoë — 東京 Москва")));

    const ReaderRun again = runReader(kDebianPython,
                                      {QStringLiteral("-c"), QString::fromLatin1(kOfxparseScript),
                                       m_dir->filePath(QStringLiteral("again.ofx"))});
    // The same pages exported again give the same ids in the same order.
    QCOMPARE(QString::fromUtf8(again.out).split(QLatin1Char('\n')).value(3), lines.value(3));
}

void TestExportReaders::qifReadByFinanceQif()
{
    QCOMPARE(exportPages(ExportFormat::Qif, QStringLiteral("x.qif"), {m_pages}), QString());
    const ReaderRun perl = runReader(QStringLiteral("perl"),
                                     {QStringLiteral("-e"), QString::fromLatin1(kQifScript),
                                      m_dir->filePath(QStringLiteral("x.qif"))});
    QVERIFY2(perl.exitCode == 0, qPrintable(perl.describe(QStringLiteral("perl Finance::QIF"))));
    QCOMPARE(QString::fromUtf8(perl.out).trimmed(),
             QStringLiteral("%1 %2").arg(m_folder.transactionCount).arg(m_folder.totalChange));
}

namespace {

// Returns every FITID in file order; an unreadable file gives an empty list, which fails the
// comparisons.
QStringList fitidsIn(const QString &ofxFile)
{
    QFile file(ofxFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList ids;
    const QRegularExpression fitid(QStringLiteral("<FITID>([^<]*)</FITID>"));
    for (auto match = fitid.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();)
        ids.append(match.next().captured(1));
    return ids;
}

// Two identical coffee rows on one day plus a check row, three rows in all.
QStringList coffeePage(const QString &description)
{
    return pageTexts(QStringLiteral("5000"),
                     {{{}, QStringLiteral("4/20/2026"), description, QStringLiteral("3.50"), {}, {}},
                      {{}, QStringLiteral("4/20/2026"), description, QStringLiteral("3.50"), {}, {}},
                      {QStringLiteral("301"), QStringLiteral("4/21/2026"), QStringLiteral("Rent"), QStringLiteral("500"), {}, {}}});
}

} // namespace

// Save this page when Full renames CurrentPage.cbk; a typo gets fixed. Neither
// may change an id, or an importing program books the rows twice. Two equal
// coffees on one day stay two.
void TestExportReaders::ofxIdsHoldAfterRenameAndFixedTypo()
{
    const QString current = QDir(m_pages).filePath(QStringLiteral("CurrentPage.cbk"));
    savePage(current, coffeePage(QStringLiteral("Cofee")));
    QCOMPARE(exportPages(ExportFormat::Ofx, QStringLiteral("before.ofx"), {m_pages}), QString());
    QCOMPARE(exportPages(ExportFormat::Ofx, QStringLiteral("page-before.ofx"), {current}), QString());

    const QString renamed = QDir(m_pages).filePath(QStringLiteral("OldPage3.cbk"));
    // The file is renamed and then saved again with the corrected description.
    QVERIFY(QFile::rename(current, renamed));
    savePage(renamed, coffeePage(QStringLiteral("Coffee")));
    QCOMPARE(exportPages(ExportFormat::Ofx, QStringLiteral("after.ofx"), {m_pages}), QString());
    QCOMPARE(exportPages(ExportFormat::Ofx, QStringLiteral("page-after.ofx"), {renamed}), QString());

    const QStringList before = fitidsIn(m_dir->filePath(QStringLiteral("before.ofx")));
    // The three coffee page rows come on top of the folder's rows, and all ids differ, so the two
    // equal coffees stay apart.
    QCOMPARE(before.size(), m_folder.transactionCount + 3);
    QCOMPARE(QSet<QString>(before.cbegin(), before.cend()).size(), before.size());
    // Neither the rename nor the fixed text may change any id or its order.
    QCOMPARE(fitidsIn(m_dir->filePath(QStringLiteral("after.ofx"))), before);
    const QStringList pageBefore = fitidsIn(m_dir->filePath(QStringLiteral("page-before.ofx")));
    // The page exported alone gives the same ids as the last three in the folder export, so its
    // ids do not depend on the other pages.
    QCOMPARE(pageBefore, before.mid(before.size() - 3)); // the page alone, named as in its folder
    QCOMPARE(fitidsIn(m_dir->filePath(QStringLiteral("page-after.ofx"))), pageBefore);
}

// 1.x versions that exist are 102, 103, 151 and 160; libofx reads every one
// with the same DTD, so the header itself is checked.
void TestExportReaders::ofxHeaderNamesAnOfxVersion()
{
    QCOMPARE(exportPages(ExportFormat::Ofx, QStringLiteral("x.ofx"), {m_pages}), QString());
    QFile file(m_dir->filePath(QStringLiteral("x.ofx")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(200);
    // The header must begin with exactly these three lines, with a numeric version on the third.
    const QRegularExpression version(QStringLiteral("^OFXHEADER:100\nDATA:OFXSGML\nVERSION:([0-9]+)\n"));
    const QString found = version.match(QString::fromLatin1(header)).captured(1);
    // The version must be one of the four listed in the comment above.
    QVERIFY2(QStringList({"102", "103", "151", "160"}).contains(found), header.constData());
    QVERIFY(header.contains("\nENCODING:UTF-8\n"));

    const ReaderRun dump = runReader(QStringLiteral("ofxdump"), {file.fileName()});
    QVERIFY2(dump.exitCode == 0, qPrintable(dump.describe(QStringLiteral("ofxdump"))));
    // Any ERROR line fails, and a ":E:" line passes only when it reports a non-SGML character.
    for (const QByteArray &line : dump.err.split('\n')) {
        QVERIFY2(!line.contains("ERROR"), line.constData());
        if (line.contains(":E:"))
            QVERIFY2(line.contains("non SGML character number"), line.constData());
    }
    // The UTF-8 text must reach ofxdump's output intact.
    QVERIFY2(dump.out.contains("Café Zoë — 東京 Москва"), dump.out.constData());
}

QUILLANE_TEST_MAIN(TestExportReaders)
#include "tst_exportreaders.moc"
