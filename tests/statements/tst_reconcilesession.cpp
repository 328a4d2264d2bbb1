// Reconciling one statement: matches by hand, unmatches, added rows, and
// undoing each, with the worksheet they give.
#include "common/AmountReading.h"
#include "statements/ReconcileSession.h"

#include <QtTest>

using namespace quillane;

namespace {

// Returns only the value that readAmount gives for the text, so every amount in these tests is
// written as plain decimal text such as "86.42" or "-5".
Decimal amount(const char *text)
{
    return readAmount(QString::fromLatin1(text)).value;
}

// Builds a register row numbered as on its page; an empty payment or deposit string leaves that
// side unset, because only the first character is tested, so "" means no amount rather than a zero
// one.
RegisterTransaction row(int number, const char *check, QDate date, const char *payment, const char *deposit)
{
    RegisterTransaction t;
    t.row = number;
    t.checkNumber = QString::fromLatin1(check);
    t.date = date;
    if (*payment)
        t.payment = amount(payment);
    if (*deposit)
        t.deposit = amount(deposit);
    return t;
}

// 1000.00, then: check 101 grocer 86.42; paycheck 1200.00; check 102 rent
// 700.00 (outstanding); gift 50.00 (in transit).
PageTransactions page()
{
    PageTransactions p;
    p.name = QStringLiteral("Page1.cbk");
    p.startingBalance = amount("1000");
    p.transactions = {row(1, "101", QDate(2026, 3, 2), "86.42", ""), row(2, "", QDate(2026, 3, 5), "", "1200"),
                      row(3, "102", QDate(2026, 3, 10), "700", ""), row(4, "", QDate(2026, 3, 28), "", "50")};
    // 1000 - 86.42 + 1200 - 700 + 50 gives the 1463.58 kept as the page's last balance.
    p.lastBalance = amount("1463.58");
    return p;
}

// The grocer's check, the paycheck and a fee of 5.00 the register lacks.
Statement statement()
{
    Statement s;
    s.accountId = QStringLiteral("ACCT-1");
    s.firstDate = QDate(2026, 3, 1);
    s.lastDate = QDate(2026, 3, 31);
    // The closing balance is what the three bookings leave from 1000: 1000 - 86.42 + 1200 - 5 =
    // 2108.58; payments come in as negative amounts.
    s.closingBalance = amount("2108.58");
    s.transactions = {{QDate(2026, 3, 3), amount("-86.42"), QStringLiteral("101"), QStringLiteral("Grocer"), {},
                       QStringLiteral("F1"), 1},
                      {QDate(2026, 3, 5), amount("1200"), {}, QStringLiteral("Paycheck"), {}, QStringLiteral("F2"), 2},
                      {QDate(2026, 3, 31), amount("-5"), {}, QStringLiteral("Service fee"), {}, QStringLiteral("F3"), 3}};
    return s;
}

} // namespace

// Each slot builds a fresh session from the same statement and page, so no state carries over
// between cases.
class ReconcileSessionTest : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void finishRecordsClearedRows();
    void accountOfTheLastReconciliation_data();
    void accountOfTheLastReconciliation();
    void reconciledRowsAndSeenBookingsStayOut();
    void folderAsReadKeepsThePagesLeftOut();
};

// Each row is a script of semicolon-separated steps and the result and worksheet it must leave;
// the difference is 2108.58 less the cleared total, so after the automatic matches 1000 - 86.42 +
// 1200 = 2113.58 gives -5.00.
void ReconcileSessionTest::steps_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("matched");
    QTest::addColumn<int>("bankOnly");
    QTest::addColumn<int>("registerOnly");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<bool>("canUndo");

    // Bookings 0 and 1 match rows 0 and 1 on their own; the fee (2) does not.
    QTest::newRow("as matched") << "" << 2 << 1 << 2 << "-5.00" << false;
    // Freeing the grocer's check drops 86.42 from the cleared side, 2108.58 - 2200 = -91.42, and
    // moves one booking and one row into the unmatched lists.
    QTest::newRow("unmatch") << "unmatch 0" << 1 << 2 << 3 << "-91.42" << true;
    QTest::newRow("unmatch, undo") << "unmatch 0;undo" << 2 << 1 << 2 << "-5.00" << false;
    QTest::newRow("unmatch, undo, redo") << "unmatch 0;undo;redo" << 1 << 2 << 3 << "-91.42" << true;
    // A second unmatch of the same thing changes nothing, yet the first stays undoable.
    QTest::newRow("unmatch twice does nothing more") << "unmatch 0;unmatch 0" << 1 << 2 << 3 << "-91.42" << true;
    // Matching the fee to row index 2, the 700 rent check, clears it too: 2108.58 - 1413.58 =
    // 695.00, leaving only the gift on the register side.
    QTest::newRow("match by hand") << "match 2 2" << 3 << 0 << 1 << "695.00" << true;
    // Row 0 already belongs to booking 0, so the match is refused and leaves nothing to undo.
    QTest::newRow("match a taken row refused") << "match 2 0" << 2 << 1 << 2 << "-5.00" << false;
    // Adding the fee as a new row 5 on the page clears exactly 5.00 more, bringing the difference
    // to 0.00; the register-only rows stay the rent and the gift.
    QTest::newRow("add the fee") << "add 2 5" << 3 << 0 << 2 << "0.00" << true;
    QTest::newRow("add, undo") << "add 2 5;undo" << 2 << 1 << 2 << "-5.00" << false;
    // Once the added row is taken out on the page, the session is back at its start with no step
    // left to undo.
    QTest::newRow("add, row taken out on the page") << "add 2 5;removed 2" << 2 << 1 << 2 << "-5.00" << false;
    // The unmatch outlives the removal: only the grocer's check stays cleared, 2108.58 - 913.58 =
    // 1195.00, and the unmatch can still be undone.
    QTest::newRow("add, unmatch, row taken out")
        << "add 2 5;unmatch 1;removed 2" << 1 << 2 << 3 << "1195.00" << true;
    // The fee is already matched to the first added row, so the second add changes nothing.
    QTest::newRow("add twice refused") << "add 2 5;add 2 6" << 3 << 0 << 2 << "0.00" << true;
}

// Runs the script's steps in order, then reads the counts and worksheet; a removed, undo or redo
// step must itself report success.
void ReconcileSessionTest::steps()
{
    QFETCH(QString, steps);
    ReconcileSession session(QStringLiteral("/x/March.qif"), statement(), {page()}, {});
    // SkipEmptyParts makes the empty script of the first row run no step at all.
    for (const QString &step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("unmatch"))
            session.unmatch(words[1].toInt());
        else if (words[0] == QLatin1String("match"))
            session.matchByHand(words[1].toInt(), words[2].toInt());
        else if (words[0] == QLatin1String("add"))
            session.addedToRegister(words[1].toInt(), QStringLiteral("Page1.cbk"), words[2].toInt());
        else if (words[0] == QLatin1String("removed"))
            QVERIFY(session.addRemoved(words[1].toInt()));
        else if (words[0] == QLatin1String("undo"))
            QVERIFY(session.undo().done);
        else if (words[0] == QLatin1String("redo"))
            QVERIFY(session.redo().done);
    }
    QTEST(int(session.result().matched.size()), "matched");
    QTEST(int(session.result().bankOnly.size()), "bankOnly");
    QTEST(int(session.result().registerOnly.size()), "registerOnly");
    // The worksheet is checked for presence before its difference is read through it.
    QVERIFY(session.worksheet());
    QTEST(session.worksheet()->difference.toString(2), "difference");
    QTEST(session.canUndo(), "canUndo");
}

// After the fee is added and the worksheet balances, the finished record keeps the statement's
// file name without its folder, its account, closing balance and end date, every booking id, and
// one cleared entry per matched row, here in booking order with the added row 5 last carrying the
// fee's amount.
void ReconcileSessionTest::finishRecordsClearedRows()
{
    ReconcileSession session(QStringLiteral("/x/March.qif"), statement(), {page()}, {});
    QVERIFY(session.addedToRegister(2, QStringLiteral("Page1.cbk"), 5));
    QVERIFY(session.worksheet()->balances());
    const Reconciliation done = session.reconciliation(QDate(2026, 4, 2));
    QCOMPARE(done.statementFile, QStringLiteral("March.qif"));
    QCOMPARE(done.accountId, QStringLiteral("ACCT-1"));
    QCOMPARE(done.closingBalance, amount("2108.58"));
    QCOMPARE(done.periodEnd, QDate(2026, 3, 31));
    QCOMPARE(done.seenIds, QStringList({"F1", "F2", "F3"}));
    QCOMPARE(done.cleared.size(), 3);
    QCOMPARE(done.cleared.at(2).row, 5);
    QCOMPARE(done.cleared.at(2).amount, amount("-5"));
    QCOMPARE(done.cleared.at(2).bankId, QStringLiteral("F3"));
    QCOMPARE(done.cleared.at(0).bankId, QStringLiteral("F1"));
    QCOMPARE(done.cleared.at(0).checkNumber, QStringLiteral("101"));
}

// The statement's account is ACCT-1; only a last earlier reconciliation naming another account
// counts as different, and one naming no account does not.
void ReconcileSessionTest::accountOfTheLastReconciliation_data()
{
    QTest::addColumn<QStringList>("earlierAccounts");
    QTest::addColumn<bool>("differs");
    QTest::newRow("none before") << QStringList() << false;
    QTest::newRow("same") << QStringList({"ACCT-1"}) << false;
    QTest::newRow("another") << QStringList({"ACCT-9"}) << true;
    QTest::newRow("the last counts") << QStringList({"ACCT-9", "ACCT-1"}) << false;
    QTest::newRow("the last named none") << QStringList({""}) << false;
}

void ReconcileSessionTest::accountOfTheLastReconciliation()
{
    QFETCH(QStringList, earlierAccounts);
    QVector<Reconciliation> earlier;
    for (const QString &account : earlierAccounts) {
        Reconciliation r;
        r.accountId = account;
        earlier.append(r);
    }
    // The last entry of the earlier list is the one compared, as the "the last counts" row shows.
    ReconcileSession session(QStringLiteral("March.ofx"), statement(), {page()}, earlier);
    QTEST(session.accountDiffers(), "differs");
}

// An earlier reconciliation that cleared row 1 of Page1.cbk with booking F1 marks booking 0 as
// seen before and entry 0 as reconciled.
void ReconcileSessionTest::reconciledRowsAndSeenBookingsStayOut()
{
    Reconciliation earlier;
    earlier.cleared.append({QStringLiteral("Page1.cbk"), 1, QDate(2026, 3, 2), amount("-86.42"), QStringLiteral("101"),
                            QStringLiteral("F1")});
    earlier.seenIds = {QStringLiteral("F1")};
    ReconcileSession session(QStringLiteral("March.ofx"), statement(), {page()}, {earlier});
    QCOMPARE(session.result().seenBefore, QVector<int>({0}));
    QVERIFY(session.entries().at(0).reconciled);
    QVERIFY(!session.matchByHand(2, 0)); // a reconciled row is never matched again
}

// The folder as FolderRegister reads it: the same matches as its pages
// give, and the pages it could not read kept for the window to show.
void ReconcileSessionTest::folderAsReadKeepsThePagesLeftOut()
{
    // The folder overload takes its pages from FolderRegister and carries the skipped list through
    // unchanged, while the page-list constructor reports none skipped.
    FolderRegister folder = FolderRegister::of({page()}, {});
    folder.skipped = QStringList {QStringLiteral("Page2.cbk: not a register page; left out")};
    const ReconcileSession fromFolder(QStringLiteral("/x/March.qif"), statement(), folder);
    const ReconcileSession fromPages(QStringLiteral("/x/March.qif"), statement(), {page()}, {});
    QCOMPARE(fromFolder.skippedPages(), folder.skipped);
    QVERIFY(fromPages.skippedPages().isEmpty());
    QCOMPARE(fromFolder.entries().size(), 4);
    QCOMPARE(fromFolder.entries().at(0).pageFile, QStringLiteral("Page1.cbk"));
    QCOMPARE(fromFolder.result().matched.size(), fromPages.result().matched.size());
    QCOMPARE(fromFolder.result().bankOnly, fromPages.result().bankOnly);
    QCOMPARE(fromFolder.worksheet()->difference, fromPages.worksheet()->difference);
}

QTEST_GUILESS_MAIN(ReconcileSessionTest)
#include "tst_reconcilesession.moc"
