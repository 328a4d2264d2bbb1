// `quillane reconcile` run as a real child process, the way a script runs it.
#include "common/AppInfo.h"
#include "export/ReaderRun.h"
#include "pages/TestPages.h"
#include "statements/CsvLayoutStore.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane::test;

namespace {

// The program path comes in as a build definition and is shared by every child run.
const QString kProgram = QStringLiteral(QUILLANE_EXECUTABLE);
// Environment entries for every child run. Two are bare names and two are NAME=value settings, one
// of which fixes a UTF-8 locale.
const QStringList kNoDisplay {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                              QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("LC_ALL=en_US.UTF-8")};

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The file is closed when `file` leaves scope. A failed open returns from this helper only.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestReconcileCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void ownExportBalancesAndIsRecordedOnce();
    void outcomes_data();
    void outcomes();
    void csvReadsWithTheLayoutSavedForItsShape_data();
    void csvReadsWithTheLayoutSavedForItsShape();
    void unreadablePageIsListedAndTheRestReconciled();
    void namesAndPayeesNeverSteerTheTerminal();

private:
    // Prepends the reconcile subcommand, so each test gives only its options and the pages folder.
    ReaderRun reconcile(const QStringList &arguments);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pages;
    TestFolder m_folder;
};

void TestReconcileCommand::init()
{
    // A fresh temporary folder for each test. Replacing the pointer disposes of the previous
    // test's folder.
    m_dir = std::make_unique<QTemporaryDir>();
    m_pages = m_dir->filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(m_pages));
    // The chained pages written here set m_folder.transactionCount, which the expected counts
    // below use.
    m_folder = writeChainedPages(m_pages);
}

ReaderRun TestReconcileCommand::reconcile(const QStringList &arguments)
{
    return runReader(kProgram, QStringList {QStringLiteral("reconcile")} + arguments, {}, kNoDisplay);
}

// Our own OFX export read back as the bank's statement: every row matches
// itself and the worksheet balances; recorded, the same statement again
// adds nothing twice.
void TestReconcileCommand::ownExportBalancesAndIsRecordedOnce()
{
    const QString statement = m_dir->filePath(QStringLiteral("bank.ofx"));
    const ReaderRun exported = runReader(kProgram,
                                         {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("ofx"),
                                          QStringLiteral("--month-first"), QStringLiteral("--output"), statement, m_pages},
                                         {}, kNoDisplay);
    // An export exit code of 0 or 1 is accepted; the statement file is what this test needs.
    QVERIFY2(exported.exitCode <= 1, qPrintable(exported.describe(QStringLiteral("quillane export"))));

    const ReaderRun first = reconcile({QStringLiteral("--statement"), statement, QStringLiteral("--month-first"),
                                       QStringLiteral("--record"), m_pages});
    QVERIFY2(first.exitCode == 0, qPrintable(first.describe(QStringLiteral("quillane reconcile"))));
    // Every transaction in the pages matches its own exported row.
    QVERIFY2(first.out.contains(QStringLiteral("Matched, to be marked cleared (%1)").arg(m_folder.transactionCount).toUtf8()),
             first.out.constData());
    QVERIFY(first.out.contains("Only in the bank, to add (0)"));
    QVERIFY(first.out.contains("The statement balances."));
    QVERIFY(QFile::exists(QDir(m_pages).filePath(QStringLiteral("Reconciliations.txt"))));

    // The second run omits --record. The earlier record alone makes all rows count as seen before,
    // with none newly matched.
    const ReaderRun again = reconcile({QStringLiteral("--statement"), statement, QStringLiteral("--month-first"), m_pages});
    QVERIFY2(again.exitCode == 0, qPrintable(again.describe(QStringLiteral("quillane reconcile again"))));
    QVERIFY(again.out.contains("Matched, to be marked cleared (0)"));
    QVERIFY(again.out.contains(QStringLiteral("Seen before, taken in by an earlier reconciliation (%1)")
                                   .arg(m_folder.transactionCount)
                                   .toUtf8()));
}

void TestReconcileCommand::outcomes_data()
{
    // The statement file is still written for every row, so a test can only read these bytes back
    // from disk.
    QTest::addColumn<QByteArray>("qif"); // the statement; empty: none written
    QTest::addColumn<QStringList>("arguments"); // {statement} and {pages} replaced
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // part of standard output, or of standard error for 2

    // One grocery payment in QIF, with no closing balance.
    const QByteArray grocer = "!Type:Bank\nD3/2'26\nT-86.42\nN101\nPGROCER\n^\n";
    const QStringList usual {"--statement", "{statement}", "--month-first", "{pages}"};
    // Exit code 2, so the message is looked for on standard error.
    QTest::newRow("QIF without a closing balance") << grocer << usual << 2
                                                    << "holds no closing balance: give it with --closing-balance";
    // The extra fee has no register row, so the run ends with 1 and lists it as found only in the
    // bank.
    QTest::newRow("a fee the register lacks")
        << QByteArray(grocer + "D3/31'26\nT-5.00\nPSERVICE FEE\n^\n")
        << QStringList {"--statement", "{statement}", "--closing-balance", "1,000.00", "--month-first", "{pages}"} << 1
        << "-5.00  \"SERVICE FEE\"";
    // The refusal names the statement file.
    QTest::newRow("not a statement") << QByteArray("hello\n") << usual << 2 << "bank.qif";
    QTest::newRow("no such folder") << grocer
                                    << QStringList {"--statement", "{statement}", "--closing-balance", "1", "{pages}/none"}
                                    << 2 << "is not a folder of register pages";
    QTest::newRow("no statement named") << grocer << QStringList {"{pages}"} << 2 << "say which statement";
    // "1,25" is refused as an amount, while "1,000.00" is accepted in the fee row.
    QTest::newRow("an amount that does not read")
        << grocer << QStringList {"--statement", "{statement}", "--closing-balance", "1,25", "{pages}"} << 2
        << "--closing-balance \"1,25\" is not an amount";
}

void TestReconcileCommand::outcomes()
{
    QFETCH(QByteArray, qif);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    const QString statement = m_dir->filePath(QStringLiteral("bank.qif"));
    writeFile(statement, qif);
    // The placeholders are swapped for this test's temporary paths before the run.
    arguments.replaceInStrings(QStringLiteral("{statement}"), statement);
    arguments.replaceInStrings(QStringLiteral("{pages}"), m_pages);
    const ReaderRun run = reconcile(arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.describe(QStringLiteral("quillane reconcile"))));
    // Code 2 reports on standard error. Other codes report on standard output.
    const QByteArray where = exitCode == 2 ? run.err : run.out;
    QVERIFY2(QString::fromUtf8(where).contains(output), where.constData());
    // No row passes --record, so no record file may appear.
    QVERIFY(!QFile::exists(QDir(m_pages).filePath(QStringLiteral("Reconciliations.txt")))); // nothing recorded
}

void TestReconcileCommand::csvReadsWithTheLayoutSavedForItsShape_data()
{
    QTest::addColumn<QString>("savedShape");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("saved for files of this shape") << "header: booked | text | sum" << 1 << "Statement bank.csv";
    QTest::newRow("saved for files of another shape") << "header: booked | text" << 2
                                                      << "no row names the columns";
}

void TestReconcileCommand::csvReadsWithTheLayoutSavedForItsShape()
{
    // Saved as the window saves it, in the program's settings file.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(quillane::kApplicationTitle));
    quillane::CsvLayout layout;
    layout.name = QStringLiteral("Bank of Semicolons");
    layout.delimiter = ';';
    layout.dateColumn = 0;
    layout.descriptionColumn = 1;
    layout.amountColumn = 2;
    // Day first and a decimal comma read "02.03.2026" and "-86,42" from the statement below.
    layout.dateOrder = quillane::DateOrder::DayFirst;
    layout.decimalComma = true;
    QFETCH(QString, savedShape);
    layout.fileShape = savedShape;
    quillane::CsvLayoutStore(settings).save(layout);
    // Synced so the child process finds the layout in the settings it reads.
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);

    const QString statement = m_dir->filePath(QStringLiteral("bank.csv"));
    writeFile(statement, "Booked;Text;Sum\n02.03.2026;GROCER;-86,42\n");
    const ReaderRun run = reconcile({QStringLiteral("--statement"), statement, QStringLiteral("--closing-balance"),
                                     QStringLiteral("1"), QStringLiteral("--month-first"), m_pages});
    // Removed before any check can fail and return, so the layout never stays in the user's
    // settings.
    quillane::CsvLayoutStore(settings).remove(layout.name);
    QFETCH(int, exitCode);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.describe(QStringLiteral("quillane reconcile"))));
    QFETCH(QString, output);
    // The layout is used only when its saved shape matches the file's header row.
    QVERIFY2(QString::fromUtf8(exitCode == 2 ? run.err : run.out).contains(output), run.out.constData());
}

void TestReconcileCommand::unreadablePageIsListedAndTheRestReconciled()
{
    // A page file that does not load sits among the readable pages.
    writeFile(QDir(m_pages).filePath(QStringLiteral("Damaged.cbk")), "\x01\x02 no page");
    const QString statement = m_dir->filePath(QStringLiteral("bank.qif"));
    writeFile(statement, "!Type:Bank\nD3/2'26\nT-86.42\nPGROCER\n^\n");
    const ReaderRun run = reconcile({QStringLiteral("--statement"), statement, QStringLiteral("--closing-balance"),
                                     QStringLiteral("1"), QStringLiteral("--month-first"), m_pages});
    // Exit code 1, a skipped page on standard error, and a worksheet still printed for the rest.
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe(QStringLiteral("quillane reconcile"))));
    QVERIFY2(run.err.contains("left out") && run.err.contains("Damaged.cbk"), run.err.constData());
    QVERIFY(run.out.contains("Worksheet"));
}

// What a bank or a file name holds is printed as text: a payee's escape
// codes and a page name's line break neither steer the terminal nor forge a line.
void TestReconcileCommand::namesAndPayeesNeverSteerTheTerminal()
{
    // The page name carries an escape sequence and a line break. The statement's payee carries
    // ESC, BEL and CR bytes.
    writeFile(QDir(m_pages).filePath(QString::fromUtf8("Evil\x1b[2J\nquillane: nothing left out.cbk")), "\x01\x02 no page");
    const QString statement = m_dir->filePath(QStringLiteral("bank.qif"));
    writeFile(statement, "!Type:Bank\nD3/31'26\nT-5.00\nPFEE\x1b]0;owned\x07\x1b[31m\r\n^\n");
    const ReaderRun run = reconcile({QStringLiteral("--statement"), statement, QStringLiteral("--closing-balance"),
                                     QStringLiteral("1"), QStringLiteral("--month-first"), m_pages});
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe(QStringLiteral("quillane reconcile"))));
    // Neither stream may hold ESC, BEL or CR bytes. The hex dump shows where one slipped through.
    for (const QByteArray &stream : {run.out, run.err}) {
        for (const char control : {'\x1b', '\x07', '\r'})
            QVERIFY2(!stream.contains(control), stream.toHex(' ').constData());
    }
    // The payee's readable text is still printed.
    QVERIFY2(run.out.contains("\"FEE"), run.out.constData());
    // The name's line break must not start a line of its own. The whole name shows up on the
    // single "left out:" line.
    const QList<QByteArray> lines = run.err.split('\n');
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                         [](const QByteArray &line) { return line.startsWith("quillane: left out:") && line.contains("Evil")
                                                          && line.contains("nothing left out.cbk"); }),
             run.err.constData());
}

QUILLANE_TEST_MAIN(TestReconcileCommand)
#include "tst_reconcilecommand.moc"
