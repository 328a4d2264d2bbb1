// Matching a statement's bookings to register rows, and the worksheet.
#include "common/AmountReading.h"
#include "pages/PageTransactions.h"
#include "statements/ReconcileWorksheet.h"
#include "statements/StatementMatching.h"
#include "support/TestEnvironment.h"

#include <QtTest>

using namespace quillane;

namespace {

// Only the parsed value of readAmount is kept and any reading error is dropped, so every amount
// text in these tests must be well formed.
Decimal money(const QString &text)
{
    return readAmount(text).value;
}

// "2026-03-03 -500.00 #102 id:X" : date, amount, check number, bank id.
StatementTransaction booking(const QString &spec)
{
    // Splitting skips empty parts, so repeated blanks are harmless; parts.value yields an empty
    // string rather than failing when the date or amount is missing.
    const QStringList parts = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    StatementTransaction b;
    b.date = QDate::fromString(parts.value(0), Qt::ISODate);
    b.amount = money(parts.value(1));
    // Tokens after the amount are optional and may come in any order: "#" starts a check number,
    // "id:" a bank id, and anything else is ignored.
    for (const QString &part : parts.mid(2)) {
        if (part.startsWith(QLatin1Char('#')))
            b.checkNumber = part.mid(1);
        else if (part.startsWith(QLatin1String("id:")))
            b.bankId = part.mid(3);
    }
    // The whole spec becomes the payee, so each booking carries its full spec as its payee text.
    b.payee = spec;
    return b;
}

// "2026-03-03 -500.00 #102 reconciled"
RegisterEntry entry(const QString &spec, int row)
{
    const QStringList parts = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    RegisterEntry e;
    // Every entry lies on the same page file, so only the row number tells entries apart.
    e.pageFile = QStringLiteral("Page.cbk");
    e.row = row;
    e.date = QDate::fromString(parts.value(0), Qt::ISODate);
    e.amount = money(parts.value(1));
    for (const QString &part : parts.mid(2)) {
        if (part.startsWith(QLatin1Char('#')))
            e.checkNumber = part.mid(1);
        else if (part == QLatin1String("reconciled"))
            e.reconciled = true;
    }
    return e;
}

QVector<StatementTransaction> bookingsOf(const QStringList &specs)
{
    QVector<StatementTransaction> result;
    for (const QString &spec : specs)
        result.append(booking(spec));
    return result;
}

QVector<RegisterEntry> entriesOf(const QStringList &specs)
{
    QVector<RegisterEntry> result;
    // Row numbers start at 1 as on a register page, while match results index entries by position
    // from 0: the worksheet's "row 1" hint names entry index 0.
    for (int i = 0; i < specs.size(); ++i)
        result.append(entry(specs.at(i), i + 1));
    return result;
}

// "b0=r1 b2=r0": booking index = entry index.
QString pairsText(const MatchResult &result)
{
    QStringList pairs;
    // pair.statement and pair.entry are positions in the vectors passed to match, listed in the
    // order of result.matched.
    for (const MatchedPair &pair : result.matched)
        pairs.append(QStringLiteral("b%1=r%2").arg(pair.statement).arg(pair.entry));
    return pairs.join(QLatin1Char(' '));
}

QString indexesText(const QVector<int> &indexes, QChar prefix)
{
    QStringList texts;
    // An empty vector gives an empty string, which is what the "" columns expect.
    for (int index : indexes)
        texts.append(prefix + QString::number(index));
    return texts.join(QLatin1Char(' '));
}

QString ambiguousText(const MatchResult &result)
{
    QStringList texts;
    // Candidates are joined with commas inside one item, so one booking with two candidate rows
    // reads "b0?r0,r1" while separate ambiguous bookings are separated by spaces.
    for (const AmbiguousMatch &match : result.ambiguous)
        texts.append(QStringLiteral("b%1?%2").arg(match.statement).arg(indexesText(match.candidates, QLatin1Char('r')).replace(QLatin1Char(' '), QLatin1Char(','))));
    return texts.join(QLatin1Char(' '));
}

} // namespace

class TestStatementMatching : public QObject {
    Q_OBJECT
private slots:
    void matching_data();
    void matching();
    void worksheet_data();
    void worksheet();
    void registerBalanceOnADay_data();
    void registerBalanceOnADay();
};

void TestStatementMatching::matching_data()
{
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("recordedIds");
    QTest::addColumn<QString>("matched");
    QTest::addColumn<QString>("ambiguous");
    QTest::addColumn<QString>("bankOnly");
    QTest::addColumn<QString>("registerOnly");
    QTest::addColumn<QString>("seenBefore");

    // Every row is matched with a statement end of 2026-03-31; recordedIds lists bank ids already
    // seen by an earlier reconciliation.
    QTest::newRow("same day, same amount") << QStringList {"2026-03-01 -86.42"} << QStringList {"2026-03-01 -86.42"}
                                           << QStringList {} << "b0=r0" << "" << "" << "" << "";
    // 2026-03-03 to 2026-04-12 is 40 days, yet a matching check number still pairs the two.
    QTest::newRow("a check cleared 40 days later")
        << QStringList {"2026-04-12 -500.00 #102"} << QStringList {"2026-03-03 -500.00 #102"} << QStringList {}
        << "b0=r0" << "" << "" << "" << "";
    QTest::newRow("leading zeros name the same check")
        << QStringList {"2026-03-20 -75.00 #000103"} << QStringList {"2026-03-04 -75.00 #103"} << QStringList {}
        << "b0=r0" << "" << "" << "" << "";
    // The bank date lies before the register date, so the check number cannot pair them, and 30
    // days is too far for a plain amount match as well.
    QTest::newRow("a check booked before it was written is no check match")
        << QStringList {"2026-02-01 -500.00 #102"} << QStringList {"2026-03-03 -500.00 #102"} << QStringList {}
        << "" << "" << "b0" << "r0" << "";
    // 2026-03-03 to 2026-06-02 is 91 days, beyond what a check number may bridge.
    QTest::newRow("a check after 91 days")
        << QStringList {"2026-06-02 -500.00 #102"} << QStringList {"2026-03-03 -500.00 #102"} << QStringList {}
        << "" << "" << "b0" << "r0" << "";
    // Bookings are not in date order, and indexes follow input order; the -40.00 row on 3/29 falls
    // before the end date, so it stays register-only.
    QTest::newRow("a fee and interest the register lacks")
        << QStringList {"2026-03-31 -5.00", "2026-03-31 0.12", "2026-03-02 1250.00"}
        << QStringList {"2026-03-02 1250.00", "2026-03-29 -40.00"} << QStringList {} << "b2=r0" << "" << "b0 b1" << "r1"
        << "";
    // 2026-03-09 is one day from the booking and 2026-03-05 is five days away, so the nearer row
    // wins and the other is outstanding.
    QTest::newRow("nearest date first") << QStringList {"2026-03-10 -20.00"}
                                        << QStringList {"2026-03-05 -20.00", "2026-03-09 -20.00"} << QStringList {}
                                        << "b0=r1" << "" << "" << "r0" << "";
    // Both rows are two days away; the booking is reported as ambiguous instead of bank-only, and
    // both rows stay register-only.
    QTest::newRow("two equal amounts equally near: ambiguous, never guessed")
        << QStringList {"2026-03-10 -50.00"} << QStringList {"2026-03-08 -50.00", "2026-03-12 -50.00"} << QStringList {}
        << "" << "b0?r0,r1" << "" << "r0 r1" << "";
    QTest::newRow("one row, two bookings equally near: ambiguous")
        << QStringList {"2026-03-08 -50.00", "2026-03-12 -50.00"} << QStringList {"2026-03-10 -50.00"} << QStringList {}
        << "" << "b0?r0 b1?r0" << "" << "r0" << "";
    // Identical same-day bookings and rows pair in input order: b0 with r0 and b1 with r1.
    QTest::newRow("two coffees on one day pair in order")
        << QStringList {"2026-04-20 -3.50", "2026-04-20 -3.50"} << QStringList {"2026-04-20 -3.50", "2026-04-20 -3.50"}
        << QStringList {} << "b0=r0 b1=r1" << "" << "" << "" << "";
    QTest::newRow("three coffees booked, two written")
        << QStringList {"2026-04-20 -3.50", "2026-04-20 -3.50", "2026-04-20 -3.50"}
        << QStringList {"2026-04-20 -3.50", "2026-04-20 -3.50"} << QStringList {} << "b0=r0 b1=r1" << "" << "b2" << ""
        << "";
    QTest::newRow("check numbers that differ never pair")
        << QStringList {"2026-03-03 -500.00 #104"} << QStringList {"2026-03-03 -500.00 #102"} << QStringList {} << ""
        << "" << "b0" << "r0" << "";
    QTest::newRow("a booking without a number may take a check")
        << QStringList {"2026-03-05 -500.00"} << QStringList {"2026-03-03 -500.00 #102"} << QStringList {} << "b0=r0"
        << "" << "" << "" << "";
    // b0 on 3/04 is one day from both rows and could tie; because b1 takes r0 by its check number
    // first, b0 is left only r1.
    QTest::newRow("the check pass goes first: a weak match takes no row a strong one wants")
        << QStringList {"2026-03-04 -500.00", "2026-04-12 -500.00 #102"}
        << QStringList {"2026-03-03 -500.00 #102", "2026-03-05 -500.00"} << QStringList {} << "b0=r1 b1=r0" << ""
        << "" << "" << "";
    QTest::newRow("11 days apart is too far") << QStringList {"2026-03-14 -9.99"} << QStringList {"2026-03-03 -9.99"}
                                              << QStringList {} << "" << "" << "b0" << "r0" << "";
    // Bank id A is in recordedIds, so b0 is seen before rather than bank-only, and the reconciled
    // r0 is not register-only.
    QTest::newRow("a booking seen by an earlier reconciliation")
        << QStringList {"2026-03-01 -86.42 id:A", "2026-03-02 -10.00 id:B"}
        << QStringList {"2026-03-01 -86.42 reconciled", "2026-03-02 -10.00"} << QStringList {"A"} << "b1=r1" << ""
        << "" << "" << "b0";
    // Id C is not recorded, so b0 is bank-only, and its reconciled row is neither a candidate nor
    // listed as outstanding.
    QTest::newRow("reconciled rows are not matched again")
        << QStringList {"2026-03-01 -86.42 id:C"} << QStringList {"2026-03-01 -86.42 reconciled"} << QStringList {}
        << "" << "" << "b0" << "" << "";
    // The 4/02 row falls after the 3/31 end and is left out, while the 3/30 row is outstanding.
    QTest::newRow("rows after the statement's end are not outstanding")
        << QStringList {"2026-03-31 -1.00"} << QStringList {"2026-03-30 -7.00", "2026-04-02 -8.00"} << QStringList {}
        << "" << "" << "b0" << "r0" << "";
}

void TestStatementMatching::matching()
{
    QFETCH(QStringList, bookings);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, recordedIds);
    // Duplicate ids collapse in the QSet; the date is the statement's end, which keeps later rows
    // out of registerOnly.
    const MatchResult result
        = StatementMatching::match(bookingsOf(bookings), entriesOf(rows),
                                   QSet<QString>(recordedIds.cbegin(), recordedIds.cend()), QDate(2026, 3, 31));
    QTEST(pairsText(result), "matched");
    QTEST(ambiguousText(result), "ambiguous");
    QTEST(indexesText(result.bankOnly, QLatin1Char('b')), "bankOnly");
    QTEST(indexesText(result.registerOnly, QLatin1Char('r')), "registerOnly");
    QTEST(indexesText(result.seenBefore, QLatin1Char('b')), "seenBefore");
}

void TestStatementMatching::worksheet_data()
{
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("registerBalance");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("hint"); // part of one hint's text; empty: none

    // Register: 1000 start, -86.42 cleared, -500 outstanding check, +200 in transit.
    const QStringList rows {"2026-03-01 -86.42", "2026-03-20 -500.00 #102", "2026-03-30 200.00"};
    // Rows sum to 1000 - 86.42 - 500 + 200 = 613.58; closing 913.58 plus the outstanding -500 and
    // +200 gives 613.58, so the difference is 0.00.
    QTest::newRow("balances") << QStringList {"2026-03-02 -86.42"} << rows << "913.58" << "613.58" << "0.00" << "";
    // 908.58 - 300 = 608.58, which is 5.00 below 613.58, exactly the unmatched fee.
    QTest::newRow("a fee the register lacks")
        << QStringList {"2026-03-02 -86.42", "2026-03-31 -5.00"} << rows << "908.58" << "613.58" << "-5.00"
        << "which the register lacks: that is the whole difference";
    // Unmatched, the bank's booking is the difference and the row stays outstanding.
    QTest::newRow("digits swapped") << QStringList {"2026-03-02 -86.24"} << rows << "913.76" << "613.58" << "-86.24"
                                    << "row 1 (2026-03-01, -86.42) may be the bank's 2026-03-02 -86.24";
    // The -200.00 booking cannot pair with the +200.00 row, so 713.58 - 300 = 413.58, which is
    // -200.00 against 613.58.
    QTest::newRow("a payment typed as a deposit")
        << QStringList {"2026-03-02 -86.42", "2026-03-30 -200.00"} << rows << "713.58" << "613.58" << "-200.00"
        << "row 3 (2026-03-30, 200.00) may be the bank's 2026-03-30 -200.00";
}

void TestStatementMatching::worksheet()
{
    QFETCH(QStringList, bookings);
    QFETCH(QStringList, rows);
    QFETCH(QString, closing);
    QFETCH(QString, registerBalance);
    QFETCH(QString, difference);
    QFETCH(QString, hint);
    const QVector<StatementTransaction> statement = bookingsOf(bookings);
    const QVector<RegisterEntry> entries = entriesOf(rows);
    const MatchResult result = StatementMatching::match(statement, entries, {}, QDate(2026, 3, 31));
    const Worksheet sheet
        = ReconcileWorksheet::compute(money(closing), money(registerBalance), result, statement, entries);
    // balances() is expected to hold exactly when the difference prints as 0.00.
    QCOMPARE(sheet.difference.toString(2), difference);
    QCOMPARE(sheet.balances(), difference == QLatin1String("0.00"));
    if (hint.isEmpty()) {
        QVERIFY(sheet.hints.isEmpty());
    } else {
        QStringList texts;
        // The expected hint need only be a substring of the joined hint texts; on failure every
        // hint is printed.
        for (const WorksheetHint &one : sheet.hints)
            texts.append(ReconcileWorksheet::hintText(one, statement, entries));
        QVERIFY2(texts.join(QLatin1Char('\n')).contains(hint), qPrintable(texts.join(QLatin1Char('\n'))));
    }
}

void TestStatementMatching::registerBalanceOnADay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("balance");
    // 2026-02-01 is before any row, so only the first page's starting balance counts.
    QTest::newRow("before the first row: the starting balance") << QDate(2026, 2, 1) << "1000.00";
    QTest::newRow("after page one") << QDate(2026, 3, 15) << "900.00";
    // Row 2 is dated 3/1 although it comes after row 1, so on 3/2 only its -10 counts: 1000 - 10 =
    // 990.
    QTest::newRow("a late entry on page one counts on its own day") << QDate(2026, 3, 2) << "990.00";
    QTest::newRow("the day before the next page") << QDate(2026, 3, 31) << "900.00";
    // Page two starts at 920, 20 above page one's 900; on 3/31 the result is still 900, and on 4/1
    // it is 920 - 30 = 890.
    QTest::newRow("the break's jump counts from the next page's first day") << QDate(2026, 4, 1) << "890.00";
    QTest::newRow("the end") << QDate(2026, 5, 1) << "890.00";
}

// Page 1: 1000, 3/5 -90, 3/1 -10 (entered late). Page 2 starts 20 above
// where page 1 ends (a break), after an empty page: 4/1 -30.
void TestStatementMatching::registerBalanceOnADay()
{
    QFETCH(QDate, day);
    PageTransactions first;
    // Balances are set by hand to agree with the rows, 1000 - 90 - 10 = 900; payments are positive
    // amounts that lower the balance.
    first.startingBalance = money(QStringLiteral("1000"));
    first.lastBalance = money(QStringLiteral("900"));
    RegisterTransaction a;
    a.row = 1;
    a.date = QDate(2026, 3, 5);
    a.payment = money(QStringLiteral("90"));
    RegisterTransaction b;
    b.row = 2;
    b.date = QDate(2026, 3, 1);
    b.payment = money(QStringLiteral("10"));
    first.transactions = {a, b};
    // The empty page starts and ends at 900, so it adds nothing and no jump between pages.
    PageTransactions empty;
    empty.startingBalance = money(QStringLiteral("900"));
    empty.lastBalance = money(QStringLiteral("900"));
    PageTransactions second;
    second.startingBalance = money(QStringLiteral("920"));
    second.lastBalance = money(QStringLiteral("890"));
    RegisterTransaction c;
    c.row = 1;
    c.date = QDate(2026, 4, 1);
    c.payment = money(QStringLiteral("30"));
    second.transactions = {c};
    // Pages are passed in register order, and the balance is printed to two decimals.
    QTEST(ReconcileWorksheet::registerBalanceAt({first, empty, second}, day).toString(2), "balance");
}

QUILLANE_TEST_MAIN(TestStatementMatching)
#include "tst_statementmatching.moc"
