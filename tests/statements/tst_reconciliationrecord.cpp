// The record of finished reconciliations beside the pages, and the cleared
// marks read from it.
#include "common/AmountReading.h"
#include "pages/PageTransactions.h"
#include "statements/ClearedMarks.h"
#include "statements/ReconciliationRecord.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;

namespace {

// Builds one finished reconciliation whose two cleared rows sit on the given page file; F3 is seen
// but cleared by no row, which lets tests tell seen ids from cleared ones.
Reconciliation march(const QString &pageFile)
{
    Reconciliation r;
    r.statementFile = QStringLiteral("March 2026.ofx");
    r.accountId = QStringLiteral("123456789");
    r.periodStart = QDate(2026, 3, 1);
    r.periodEnd = QDate(2026, 3, 31);
    r.closingBalance = readAmount(u"913.58").value;
    r.finished = QDate(2026, 4, 2);
    r.cleared = {{pageFile, 1, QDate(2026, 3, 1), readAmount(u"-86.42").value, QStringLiteral("101"), QStringLiteral("F1")},
                 {pageFile, 2, QDate(2026, 3, 2), readAmount(u"1250").value, QString(), QStringLiteral("F2")}};
    r.seenIds = {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")};
    return r;
}

// A failed open records a test failure and returns from this helper only, so the caller goes on
// with the file unwritten.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestReconciliationRecord : public QObject {
    Q_OBJECT
private slots:
    void roundTripsEveryName_data();
    void roundTripsEveryName();
    void badFilesAreRefusedWithTheirLine_data();
    void badFilesAreRefusedWithTheirLine();
    void appendKeepsWhatWasThereAndRefusesToOverwriteADamagedFile();
    void marksFollowARenamedPage();
    void clearedMarks_data();
    void clearedMarks();
};

// Page names must come back exactly as written; the last one holds a tab, line breaks, lines
// shaped like record keywords and percent sequences, all of which the text form has to keep as
// part of the name.
void TestReconciliationRecord::roundTripsEveryName_data()
{
    QTest::addColumn<QString>("pageFile");
    QTest::newRow("plain") << "OldPage1.cbk";
    QTest::newRow("accents and spaces") << "Café März 2026.cbk";
    QTest::newRow("a tab, a line break and a percent")
        << "j\tx\nreconciliation\nseen\tFAKE\nend\n%41 100%.cbk";
}

void TestReconciliationRecord::roundTripsEveryName()
{
    QFETCH(QString, pageFile);
    // Writes one reconciliation to text and reads it back; an empty error string is the sign of
    // success.
    const QByteArray text = ReconciliationRecord::toText({march(pageFile)});
    QString error;
    const QVector<Reconciliation> read = ReconciliationRecord::fromText(text, QStringLiteral("R.txt"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().cleared.size(), 2);
    QCOMPARE(read.first().cleared.first().pageFile, pageFile);
    QCOMPARE(read.first().seenIds, march(pageFile).seenIds); // no record injected by the name
    QCOMPARE(read.first().closingBalance.toString(2), QStringLiteral("913.58"));
    QCOMPARE(read.first().periodEnd, QDate(2026, 3, 31));
}

void TestReconciliationRecord::badFilesAreRefusedWithTheirLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QByteArray good = ReconciliationRecord::toText({march(QStringLiteral("P.cbk"))});
    QTest::newRow("not ours") << QByteArray("date,amount\n") << "R.txt, line 1: is not a reconciliation file";
    QTest::newRow("empty") << QByteArray() << "R.txt, line 1: is not a reconciliation file";
    // Header version 7 is refused as newer, while the "a line outside" row shows a version 1
    // header is read on.
    QTest::newRow("a newer version") << QByteArray("Quillane reconciliations 7\n") << "written by a newer version";
    // Text cut before the seen line lacks its closing line, which is reported as a cut-short file.
    QTest::newRow("cut short") << good.left(good.indexOf("seen")) << "has no end: the file was cut short";
    QTest::newRow("a bad amount") << QByteArray(good).replace("913.58", "9x3") << "line 7: \"9x3\" is not an amount";
    QTest::newRow("a bad date") << QByteArray(good).replace("2026-04-02", "yesterday") << "line 8: \"yesterday\" is not a date";
    // Row number 32 is expected to be refused as not a row.
    QTest::newRow("a row beyond the page") << QByteArray(good).replace("P.cbk\t1\t", "P.cbk\t32\t") << "line 9: \"32\" is not a row";
    // A cleared line with no reconciliation line before it is refused.
    QTest::newRow("a line outside") << QByteArray("Quillane reconciliations 1\ncleared\tx\n") << "line 2: \"cleared\" outside";
    QTest::newRow("an unknown line") << QByteArray(good).replace("finished", "finishd") << "unknown line \"finishd\"";
    // Bytes that are not UTF-8 are refused with the line they sit on.
    QTest::newRow("invalid UTF-8") << QByteArray("Quillane reconciliations 1\n\xff\xfe\n") << "line 2:";
}

// Any error must yield an empty result, so nothing of a bad file is taken in part.
void TestReconciliationRecord::badFilesAreRefusedWithTheirLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QString error;
    const QVector<Reconciliation> read = ReconciliationRecord::fromText(text, QStringLiteral("R.txt"), &error);
    QVERIFY(read.isEmpty());
    QVERIFY2(error.contains(message), qPrintable(error));
}

// Loading a folder without the file gives nothing and no error; two appends are both kept in
// order; a record whose header is a newer version makes append refuse and leave the bytes on disk
// untouched.
void TestReconciliationRecord::appendKeepsWhatWasThereAndRefusesToOverwriteADamagedFile()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(ReconciliationRecord::load(dir.path(), &error).isEmpty());
    QVERIFY(error.isEmpty()); // no file yet is no error
    QVERIFY(!QFile::exists(ReconciliationRecord::fileNameIn(dir.path()))); // a read creates nothing
    QCOMPARE(ReconciliationRecord::append(dir.path(), march(QStringLiteral("A.cbk"))), QString());
    QCOMPARE(ReconciliationRecord::append(dir.path(), march(QStringLiteral("B.cbk"))), QString());
    const QVector<Reconciliation> both = ReconciliationRecord::load(dir.path(), &error);
    QCOMPARE(both.size(), 2);
    QCOMPARE(both.at(1).cleared.first().pageFile, QStringLiteral("B.cbk"));

    // A header with version 2 is enough for append to refuse with the newer-version message.
    const QByteArray newer("Quillane reconciliations 2\nsomething new\n");
    writeFile(ReconciliationRecord::fileNameIn(dir.path()), newer);
    QVERIFY(ReconciliationRecord::append(dir.path(), march(QStringLiteral("C.cbk"))).contains(QStringLiteral("newer version")));
    QFile file(ReconciliationRecord::fileNameIn(dir.path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), newer); // left exactly as it was
}

// renamePage moves the cleared marks to the new page name, so the old name no longer finds them.
void TestReconciliationRecord::marksFollowARenamedPage()
{
    QTemporaryDir dir;
    QCOMPARE(ReconciliationRecord::append(dir.path(), march(QStringLiteral("CurrentPage.cbk"))), QString());
    QCOMPARE(ReconciliationRecord::renamePage(dir.path(), QStringLiteral("CurrentPage.cbk"), QStringLiteral("OldPage4.cbk")),
             QString());
    QString error;
    const ClearedMarks marks(ReconciliationRecord::load(dir.path(), &error));
    // The row carries a payment of 86.42 and still counts as cleared against the recorded -86.42,
    // so a payment compares as a negative amount.
    RegisterTransaction row;
    row.row = 1;
    row.date = QDate(2026, 3, 1);
    row.payment = readAmount(u"86.42").value;
    row.checkNumber = QStringLiteral("101");
    QCOMPARE(marks.stateOf(QStringLiteral("OldPage4.cbk"), row), ClearedState::Cleared);
    QCOMPARE(marks.stateOf(QStringLiteral("CurrentPage.cbk"), row), ClearedState::NotCleared);
}

// Row number, date, amount and check number are each compared with the cleared entry: any one
// edited gives ChangedSinceReconciled, while a row number with no entry gives NotCleared.
void TestReconciliationRecord::clearedMarks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("checkNumber");
    QTest::addColumn<int>("state");
    QTest::newRow("as cleared") << 1 << QDate(2026, 3, 1) << "86.42" << "101" << int(ClearedState::Cleared);
    QTest::newRow("amount edited since") << 1 << QDate(2026, 3, 1) << "86.24" << "101"
                                         << int(ClearedState::ChangedSinceReconciled);
    QTest::newRow("date edited since") << 1 << QDate(2026, 3, 4) << "86.42" << "101"
                                       << int(ClearedState::ChangedSinceReconciled);
    QTest::newRow("check number edited since") << 1 << QDate(2026, 3, 1) << "86.42" << "110"
                                               << int(ClearedState::ChangedSinceReconciled);
    QTest::newRow("another row") << 5 << QDate(2026, 3, 1) << "86.42" << "101" << int(ClearedState::NotCleared);
}

void TestReconciliationRecord::clearedMarks()
{
    QFETCH(int, row);
    QFETCH(QDate, date);
    QFETCH(QString, payment);
    QFETCH(QString, checkNumber);
    // The marks come from one reconciliation on P.cbk; seenIds must hold F3 even though no row
    // cleared it.
    const ClearedMarks marks({march(QStringLiteral("P.cbk"))});
    RegisterTransaction transaction;
    transaction.row = row;
    transaction.date = date;
    transaction.payment = readAmount(payment).value;
    transaction.checkNumber = checkNumber;
    QTEST(int(marks.stateOf(QStringLiteral("P.cbk"), transaction)), "state");
    QVERIFY(marks.seenIds().contains(QStringLiteral("F3")));
}

QUILLANE_TEST_MAIN(TestReconciliationRecord)
#include "tst_reconciliationrecord.moc"
