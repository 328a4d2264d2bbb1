// What the bank confirmed, and only that, is marked cleared in an export:
// a folder reconciled with `quillane reconcile --record`, then exported with
// `quillane export`, both run as real child processes, and read by hledger.
#include "export/ReaderRun.h"
#include "pages/TestPages.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane::test;

namespace {

const QString kProgram = QStringLiteral(QUILLANE_EXECUTABLE);
const QStringList kNoDisplay {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                              QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("LC_ALL=C.UTF-8")};

// January's statement: check 101 and the pay cleared, check 102 is still
// out; the bank's balance is the first page's 1,000.00 and what cleared.
const QByteArray kStatement = "!Type:Bank\n"
                              "D1/8'26\nT-86.42\nN101\nPDENTIST\n^\n"
                              "D1/21'26\nT500.00\nPPAYROLL\n^\n";
const QString kClosing = QStringLiteral("1413.58");
const QString kDayAfterStatement = QStringLiteral("2026-01-22");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The amount before "assets:checking" in a balance report.
QString checkingBalance(const QByteArray &report)
{
    static const QRegularExpression line(QStringLiteral("(-?[0-9,]+(?:\\.[0-9]+)?)\\s+assets:checking"));
    return line.match(QString::fromUtf8(report)).captured(1).remove(QLatin1Char(','));
}

} // namespace

class TestClearedExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void clearedBalanceIsTheStatements_data();
    void clearedBalanceIsTheStatements();
    void marksOnlyWhatTheBankSaw();
    void rowChangedSinceReconciledIsNotCleared();
    void damagedRecordIsAProblem();

private:
    ReaderRun run(const QStringList &arguments) const;
    QByteArray exported(const QString &format, int expectedExit = 1);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pages;
};

ReaderRun TestClearedExport::run(const QStringList &arguments) const
{
    return runReader(kProgram, arguments, {}, kNoDisplay);
}

// Page1 (January, starting 1,000.00) and Page2 (February), which starts
// 20.00 above where Page1 ends: a break in the chain, listed as a problem.
void TestClearedExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_pages = m_dir->filePath(QStringLiteral("my pages"));
    QVERIFY(QDir().mkpath(m_pages));
    savePage(QDir(m_pages).filePath(QStringLiteral("Page1.cbk")),
             pageTexts(QStringLiteral("1000"), {{QStringLiteral("101"), QStringLiteral("1/5/2026"),
                                                 QStringLiteral("Dentist"), QStringLiteral("86.42"), {}, {}},
                                                {{}, QStringLiteral("1/20/2026"), QStringLiteral("Pay"), {},
                                                 QStringLiteral("500"), {}},
                                                {QStringLiteral("102"), QStringLiteral("1/21/2026"),
                                                 QStringLiteral("Grocer"), QStringLiteral("40"), {}, {}}}));
    savePage(QDir(m_pages).filePath(QStringLiteral("Page2.cbk")),
             pageTexts(QStringLiteral("1393.58"), {{{}, QStringLiteral("2/3/2026"), QStringLiteral("Books"),
                                                    QStringLiteral("10"), {}, {}}}));

    const QString statement = m_dir->filePath(QStringLiteral("january.qif"));
    writeFile(statement, kStatement);
    const ReaderRun reconciled = run({QStringLiteral("reconcile"), QStringLiteral("--statement"), statement,
                                      QStringLiteral("--closing-balance"), kClosing, QStringLiteral("--record"),
                                      m_pages});
    QVERIFY2(reconciled.exitCode == 0, qPrintable(reconciled.describe(QStringLiteral("quillane reconcile"))));
}

QByteArray TestClearedExport::exported(const QString &format, int expectedExit)
{
    const QString file = m_dir->filePath(QStringLiteral("export.") + format);
    const ReaderRun exported = run({QStringLiteral("export"), QStringLiteral("--format"), format,
                                    QStringLiteral("--output"), file, m_pages});
    // Exit 1: the break in the chain is listed.
    if (exported.exitCode != expectedExit)
        qWarning().noquote() << exported.describe(QStringLiteral("quillane export"));
    QFile read(file);
    if (exported.exitCode != expectedExit || !read.open(QIODevice::ReadOnly))
        return {};
    return read.readAll();
}

// hledger's cleared-only balance the day after the statement is the
// statement's closing balance, from the journal and from the CSV alike.
void TestClearedExport::clearedBalanceIsTheStatements_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("withRules");
    QTest::newRow("journal") << "journal" << false;
    QTest::newRow("CSV through the rules file") << "csv" << true;
}

void TestClearedExport::clearedBalanceIsTheStatements()
{
    QFETCH(QString, format);
    QFETCH(bool, withRules);
    const QByteArray bytes = exported(format);
    QVERIFY(!bytes.isEmpty());
    const QString file = m_dir->filePath(QStringLiteral("export.") + format);
    QStringList arguments {QStringLiteral("-f"), file};
    if (withRules)
        arguments << QStringLiteral("--rules-file")
                  << qEnvironmentVariable("QUILLANE_SOURCE_DIR") + QStringLiteral("/resources/quillane.csv.rules");

    const ReaderRun cleared = runReader(QStringLiteral("hledger"),
                                        arguments + QStringList {QStringLiteral("bal"), QStringLiteral("-C"),
                                                                 QStringLiteral("-e"), kDayAfterStatement,
                                                                 QStringLiteral("assets:checking")});
    QVERIFY2(cleared.exitCode == 0, qPrintable(cleared.describe(QStringLiteral("hledger bal -C"))));
    QCOMPARE(checkingBalance(cleared.out), kClosing);

    // Everything, cleared or not: the last page's last balance.
    const ReaderRun all = runReader(QStringLiteral("hledger"),
                                    arguments + QStringList {QStringLiteral("bal"), QStringLiteral("assets:checking")});
    QVERIFY2(all.exitCode == 0, qPrintable(all.describe(QStringLiteral("hledger bal"))));
    QCOMPARE(checkingBalance(all.out), QStringLiteral("1383.58"));
}

// The first page's opening and the two rows the bank saw, nothing else: not
// the outstanding check, not the later page's jump, not February's row.
void TestClearedExport::marksOnlyWhatTheBankSaw()
{
    const QString journal = QString::fromUtf8(exported(QStringLiteral("journal")));
    static const QRegularExpression header(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})( \\*)?( .*)$"),
                                           QRegularExpression::MultilineOption);
    QStringList cleared;
    QStringList notCleared;
    for (auto it = header.globalMatch(journal); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        (match.captured(2).isEmpty() ? notCleared : cleared).append(match.captured(3).trimmed());
    }
    QCOMPARE(cleared, (QStringList {QStringLiteral("Opening balance of Page1.cbk"), QStringLiteral("(101) Dentist"),
                                    QStringLiteral("Pay")}));
    QCOMPARE(notCleared, (QStringList {QStringLiteral("(102) Grocer"), QStringLiteral("Opening balance of Page2.cbk"),
                                       QStringLiteral("Books")}));

    const QString qif = QString::fromUtf8(exported(QStringLiteral("qif")));
    const QStringList records = qif.split(QStringLiteral("^\n"), Qt::SkipEmptyParts);
    QStringList qifCleared;
    for (const QString &record : records)
        if (record.contains(QStringLiteral("\nC*\n")))
            qifCleared.append(record.section(QStringLiteral("\nP"), 1).section(QLatin1Char('\n'), 0, 0));
    QCOMPARE(qifCleared, (QStringList {QStringLiteral("Dentist"), QStringLiteral("Pay")}));

    const QStringList csv = QString::fromUtf8(exported(QStringLiteral("csv"))).split(QStringLiteral("\r\n"));
    QStringList csvCleared;
    for (const QString &line : csv)
        if (line.endsWith(QStringLiteral(",yes")))
            csvCleared.append(line.section(QLatin1Char(','), 2, 2));
    QCOMPARE(csvCleared, (QStringList {QStringLiteral("Opening balance"), QStringLiteral("Dentist"), QStringLiteral("Pay")}));
}

// A cleared row whose amount was typed again afterwards is no longer what
// the bank saw: it goes out without the mark.
void TestClearedExport::rowChangedSinceReconciledIsNotCleared()
{
    savePage(QDir(m_pages).filePath(QStringLiteral("Page1.cbk")),
             pageTexts(QStringLiteral("1000"), {{QStringLiteral("101"), QStringLiteral("1/5/2026"),
                                                 QStringLiteral("Dentist"), QStringLiteral("68.42"), {}, {}},
                                                {{}, QStringLiteral("1/20/2026"), QStringLiteral("Pay"), {},
                                                 QStringLiteral("500"), {}},
                                                {QStringLiteral("102"), QStringLiteral("1/21/2026"),
                                                 QStringLiteral("Grocer"), QStringLiteral("40"), {}, {}}}));
    const QString journal = QString::fromUtf8(exported(QStringLiteral("journal")));
    QVERIFY2(journal.contains(QStringLiteral("2026-01-05 (101) Dentist")), qPrintable(journal));
    QVERIFY(journal.contains(QStringLiteral("2026-01-20 * Pay")));
}

// A reconciliation record that cannot be read is named among the problems;
// the export goes on, and no row of the folder is marked.
void TestClearedExport::damagedRecordIsAProblem()
{
    writeFile(QDir(m_pages).filePath(QStringLiteral("Reconciliations.txt")), "not a record\n");
    const QString file = m_dir->filePath(QStringLiteral("export.journal"));
    const ReaderRun exported = run({QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("journal"),
                                    QStringLiteral("--output"), file, m_pages});
    QCOMPARE(exported.exitCode, 1);
    QVERIFY2(exported.err.contains("Reconciliations.txt, line 1: is not a reconciliation file of this program: "
                                   "no row of its folder is marked cleared"),
             exported.err.constData());
    QFile read(file);
    QVERIFY(read.open(QIODevice::ReadOnly));
    const QByteArray journal = read.readAll();
    QCOMPARE(journal.count(" * "), 1); // the first page's opening alone
    QVERIFY(journal.contains("2026-01-05 (101) Dentist"));
}

QUILLANE_TEST_MAIN(TestClearedExport)
#include "tst_clearedexport.moc"
