/*
 * Runs libofx's ofxdump on each OFX fixture and parses the bookings it prints. It then reads the
 * same file with OfxStatementReader and compares date, amount, transaction id, check number, memo
 * and payee, booking by booking. The parse follows ofxdump's text labels line by line, and the two
 * lists are matched by position, so both must list the bookings in the same order. The whole case
 * is skipped where ofxdump is not installed.
 */
#include "StatementFixtures.h"
#include "support/TestEnvironment.h"

#include "statements/OfxStatementReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {

// One booking as libofx's own ofxdump prints it.
struct DumpedBooking {
    QDate date;
    QByteArray amount, fitid, checkNumber, name, memo;
};

// Returns the rest of the line after the first occurrence of the label, or an empty array when the
// label is absent.
QByteArray valueAfter(const QByteArray &line, const char *label)
{
    const qsizetype at = line.indexOf(label);
    return at < 0 ? QByteArray() : line.mid(at + qsizetype(qstrlen(label)));
}

// "Tue Feb  3 10:59:00 2026 UTC": the calendar day in the time zone ofxdump ran in.
QDate dumpedDate(const QByteArray &text)
{
    // Captures the month name, the day and the year, and skips the time token. "Tue Feb  3
    // 10:59:00 2026 UTC" gives Feb, 3 and 2026, which is 2026-02-03.
    static const QRegularExpression pattern(QStringLiteral("(\\w{3})\\s+(\\d{1,2})\\s+\\S+\\s+(\\d{4})"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return {};
    static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month name not in the list gives an index of -1, hence month 0, and QDate treats that date
    // as invalid.
    return QDate(match.captured(3).toInt(), int(months.indexOf(match.captured(1))) + 1, match.captured(2).toInt());
}

QList<DumpedBooking> ofxdump(const QString &path, int *exitCode)
{
    QProcess process;
    // Keeping stderr apart means only stdout is parsed for bookings.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral("ofxdump"), {path});
    // Waits up to 60 seconds, then records the exit code whether or not the process finished.
    process.waitForFinished(60000);
    *exitCode = process.exitCode();
    QList<DumpedBooking> bookings;
    // Each "ofx_proc_transaction()" line opens a new booking, and later labelled lines fill the
    // most recent one. Lines before the first booking are ignored, and within a line the first
    // label matched wins.
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("ofx_proc_transaction()")) {
            bookings.append(DumpedBooking());
            continue;
        }
        if (bookings.isEmpty())
            continue;
        DumpedBooking &b = bookings.last();
        if (line.contains("Date posted: "))
            b.date = dumpedDate(valueAfter(line, "Date posted: "));
        else if (line.contains("Total money amount: "))
            b.amount = valueAfter(line, "Total money amount: ");
        else if (line.contains("ID for this transaction: "))
            b.fitid = valueAfter(line, "ID for this transaction: ");
        else if (line.contains("Check number: "))
            b.checkNumber = valueAfter(line, "Check number: ");
        else if (line.contains("transaction description: "))
            b.name = valueAfter(line, "transaction description: ");
        else if (line.contains("(memo): "))
            b.memo = valueAfter(line, "(memo): ");
    }
    return bookings;
}

} // namespace

class TestOfxAgainstOfxdump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsWhatOfxdumpPrints_data();
    void readsWhatOfxdumpPrints();
};

void TestOfxAgainstOfxdump::initTestCase()
{
    // QSKIP in initTestCase skips every row of the case, not just one.
    if (QStandardPaths::findExecutable(QStringLiteral("ofxdump")).isEmpty())
        QSKIP("ofxdump (Debian package ofx) is not installed; scripts/install-deps installs it");
}

void TestOfxAgainstOfxdump::readsWhatOfxdumpPrints_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bookings");
    for (const auto &[file, count] : {std::pair{"checking-102.ofx", 6}, std::pair{"savings-220.ofx", 3},
                                      std::pair{"card.qfx", 3}, std::pair{"latin1-1252.ofx", 3},
                                      std::pair{"long-name.ofx", 1}})
        QTest::newRow(file) << QString::fromLatin1(file) << count;
}

void TestOfxAgainstOfxdump::readsWhatOfxdumpPrints()
{
    QFETCH(QString, file);
    QFETCH(int, bookings);
    const QString path = statementFixture(file);
    int exitCode = -1;
    const QList<DumpedBooking> dumped = ofxdump(path, &exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(dumped.size(), bookings);

    // Empty options: the OFX read uses no saved settings.
    const StatementResult result = OfxStatementReader().read(path, {});
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QList<StatementTransaction> &read = result.statement->transactions;
    QCOMPARE(read.size(), bookings);
    for (int i = 0; i < bookings; ++i) {
        QCOMPARE(read[i].date, dumped[i].date);
        // The amount is compared as text with two decimals against what ofxdump prints.
        QCOMPARE(read[i].amount.toString(2).toLatin1(), dumped[i].amount);
        QCOMPARE(read[i].bankId.toUtf8(), dumped[i].fitid);
        QCOMPARE(read[i].checkNumber.toUtf8(), dumped[i].checkNumber);
        QCOMPARE(read[i].memo.toUtf8(), dumped[i].memo);
        // ofxdump prints a name libofx cut inside a character as it is; ours
        // ends before that character.
        const QByteArray name = read[i].payee.toUtf8();
        // A UTF-8 character takes at most four bytes, so a cut character leaves at most three
        // extra bytes in ofxdump's name beyond ours.
        QVERIFY2(dumped[i].name.startsWith(name) && dumped[i].name.size() - name.size() < 4,
                 qPrintable(read[i].payee));
    }
}

QUILLANE_TEST_MAIN(TestOfxAgainstOfxdump)
#include "tst_ofxagainstofxdump.moc"
