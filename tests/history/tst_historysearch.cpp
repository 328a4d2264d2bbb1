// The ledger's search as the window uses it, letter by letter: what it finds
// after any sequence of searches is what a search of its own finds, and what
// a plain look at every row finds; sums and totals follow pages that change.
#include "pages/TestPages.h"
#include "ReadFolder.h"
#include "common/AmountReading.h"
#include "history/HistoryLedger.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {

// A row paying this amount, with an optional check number.
TestRow paid(const QString &date, const QString &description, const QString &amount, const QString &check = {})
{
    return {check, date, description, amount, {}, {}};
}

// A row with the amount in the deposit column.
TestRow received(const QString &date, const QString &description, const QString &amount)
{
    return {{}, date, description, {}, amount, {}};
}

// Pages with what a search must get right: case, accents, letters beyond
// 16 bits, check numbers, amounts that are also in descriptions, a chain
// break and a file that is not a page (both warnings).
void writeVariedPages(const QString &folder)
{
    // Page 1 ends at 1000 − 86.42 − 12.50 − 4.20 − 3.10 + 500 − 1 = 1392.78, and Page 2 opens at
    // 1400: that gap is the chain break.
    savePage(folder + QStringLiteral("/Page1.cbk"),
             pageTexts(QStringLiteral("1000"),
                       {paid(QStringLiteral("1/2/2026"), QStringLiteral("Dentist - Dr. Okafor"), QStringLiteral("86.42"),
                             QStringLiteral("3101")),
                        paid(QStringLiteral("1/5/2026"), QStringLiteral("DENNY'S"), QStringLiteral("12.50")),
                        paid(QStringLiteral("1/9/2026"), QStringLiteral("Café Crème"), QStringLiteral("4.20")),
                        paid(QStringLiteral("1/9/2026"), QStringLiteral("cafe au lait"), QStringLiteral("3.10")),
                        received(QStringLiteral("1/15/2026"), QStringLiteral("Paycheck"), QStringLiteral("500")),
                        paid(QStringLiteral("1/20/2026"), QStringLiteral("Refund 86.42 from Dell"), QStringLiteral("1"),
                             QStringLiteral("3102"))}));
    savePage(folder + QStringLiteral("/Page2.cbk"),
             pageTexts(QStringLiteral("1400"),
                       {paid(QStringLiteral("2/1/2026"), QStringLiteral("STRAẞE 5 parking"), QStringLiteral("7")),
                        paid(QStringLiteral("2/3/2026"), QStringLiteral("Ὀδυσσεύς books"), QStringLiteral("31.99")),
                        paid(QStringLiteral("2/4/2026"), QStringLiteral("Deli \U00010400 shop"), QStringLiteral("86.42")),
                        paid(QStringLiteral("2/8/2026"), QStringLiteral("dentist again"), QStringLiteral("120"),
                             QStringLiteral("3103"))}));
    // A file that is not a page, the second warning.
    QFile foreign(folder + QStringLiteral("/Notes.cbk"));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a page\n");
}

// What the search finds, by a plain look at every row: the meaning the
// ledger's index must keep.
// A text without its accents: "Café" as "Cafe".
QString withoutAccents(const QString &text)
{
    // Form D splits a letter such as é into e and a combining accent, and the non-spacing marks
    // are dropped; a letter with no decomposition, such as ß, is kept as it is.
    QString plain;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    return plain;
}

// Entries cover both transactions and warnings, in the ledger's order; an entry with no
// transaction is a warning.
QVector<int> lookAtEveryRow(const HistoryLedger &ledger, const QString &typed)
{
    // Blanks around the text are dropped and accents removed, both from what was typed and, below,
    // from every text it is compared with.
    const QString text = withoutAccents(typed.trimmed());
    const AmountReading reading = readAmount(text);
    QVector<int> found;
    for (int entry = 0; entry < ledger.entries().size(); ++entry) {
        const RegisterTransaction *t = ledger.transaction(entry);
        bool match = false;
        if (!t) {
            // A warning is found by its words or by the name of its page, so "notes.cbk" finds the
            // file that is not a page.
            match = withoutAccents(ledger.warningText(entry)).contains(text, Qt::CaseInsensitive)
                || withoutAccents(ledger.pageOf(entry).page.name).contains(text, Qt::CaseInsensitive);
        } else {
            // An empty text is contained in every string, so an empty search finds every entry.
            match = withoutAccents(t->description).contains(text, Qt::CaseInsensitive)
                || withoutAccents(t->checkNumber).contains(text, Qt::CaseInsensitive)
                || (!text.isEmpty() && reading.isReadable()
                    && ((t->payment && *t->payment == reading.value) || (t->deposit && *t->deposit == reading.value)));
        }
        if (match)
            found.append(entry);
    }
    return found;
}

// Entries are compared in order, along with the counts and both sums.
void compareSelections(const HistorySelection &actual, const HistorySelection &expected)
{
    QCOMPARE(actual.entries, expected.entries);
    QCOMPARE(actual.transactionCount, expected.transactionCount);
    QCOMPARE(actual.warningCount, expected.warningCount);
    QCOMPARE(actual.paidOut, expected.paidOut);
    QCOMPARE(actual.paidIn, expected.paidIn);
}

// Periods are compared one by one: start, both sums and closing balance.
void compareTotals(const QVector<PeriodTotal> &actual, const QVector<PeriodTotal> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual.at(i).start, expected.at(i).start);
        QCOMPARE(actual.at(i).paidOut, expected.at(i).paidOut);
        QCOMPARE(actual.at(i).paidIn, expected.at(i).paidIn);
        QCOMPARE(actual.at(i).closingBalance, expected.at(i).closingBalance);
    }
}

} // namespace

class TestHistorySearch : public QObject {
    Q_OBJECT
private slots:
    void sequenceFindsWhatAFreshSearchFinds_data();
    void sequenceFindsWhatAFreshSearchFinds();
    void sortedOrderKeepsTheRowsFound();
    void sumsAndTotalsFollowChangedPages();
};

void TestHistorySearch::sequenceFindsWhatAFreshSearchFinds_data()
{
    // The texts of the search field one after another, as typed: a letter
    // more, a backspace, a paste, cleared.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QVector<int>>("transactionsFound"); // after each step

    // "d" finds Dentist, DENNY'S, the Dell refund, Deli and dentist again; "den" drops the Dell
    // refund and Deli; "dent" drops DENNY'S too.
    QTest::newRow("a word letter by letter")
        << QStringList{"d", "de", "den", "dent", "denti", "dentis", "dentist"} << QVector<int>{5, 5, 3, 2, 2, 2, 2};
    QTest::newRow("typed, then backspaced to nothing")
        << QStringList{"d", "de", "den", "dent", "den", "de", "d", ""} << QVector<int>{5, 5, 3, 2, 3, 5, 5, 10};
    QTest::newRow("backspace, then another letter")
        << QStringList{"den", "dent", "den", "denn"} << QVector<int>{3, 2, 3, 1};
    QTest::newRow("case changes on the way") << QStringList{"D", "DE", "Den", "DENT", "dentIST"}
                                            << QVector<int>{5, 5, 3, 2, 2};
    QTest::newRow("accents do not count")
        << QStringList{"caf", "café", "caf", "cafe", "CAFÉ CRÈME"} << QVector<int>{2, 2, 2, 2, 1};
    // "86.4" reads as an amount no row has, so only the refund's description matches; "86.42" also
    // matches the two payments of that amount, giving 3.
    QTest::newRow("an amount grows: exact amounts are not narrowed")
        << QStringList{"8", "86", "86.", "86.4", "86.42", "86.4"} << QVector<int>{1, 1, 1, 1, 3, 1};
    // Only the three check numbers contain "3"; "3103" is one of them.
    QTest::newRow("a check number") << QStringList{"3", "31", "310", "3103"} << QVector<int>{3, 3, 3, 1};
    QTest::newRow("pasted over, unrelated") << QStringList{"dentist", "paycheck", "pay", "paycheck"}
                                           << QVector<int>{2, 1, 1, 1};
    QTest::newRow("text in the middle grows on the left") << QStringList{"ist", "tist", "ntist", "entist"}
                                                         << QVector<int>{2, 2, 2, 2};
    QTest::newRow("blanks around") << QStringList{" den", " dent ", "dent  "} << QVector<int>{3, 2, 2};
    // ß is not spelled out as ss, so "strasse" finds nothing.
    QTest::newRow("sharp s; Greek accents do not count") << QStringList{"str", "straß", "strasse", "ὀδυσσευς"}
                                            << QVector<int>{1, 1, 0, 1};
    QTest::newRow("a letter beyond 16 bits") << QStringList{"deli", QStringLiteral("deli \U00010428")}
                                            << QVector<int>{1, 1};
    // Words of the warnings find no transaction; the warnings themselves are checked after the
    // loop.
    QTest::newRow("the warnings' words") << QStringList{"not", "notes", "chain", "chain break"}
                                        << QVector<int>{0, 0, 0, 0};
}

void TestHistorySearch::sequenceFindsWhatAFreshSearchFinds()
{
    QFETCH(QStringList, typed);
    QFETCH(QVector<int>, transactionsFound);
    QTemporaryDir dir;
    writeVariedPages(dir.path());
    // Every search runs on this one ledger, so anything kept from one search to the next is
    // exercised.
    const HistoryLedger typing = readFolder(dir.path());
    // Six rows on Page 1 and four on Page 2.
    QCOMPARE(typing.transactionCount(), 10);
    for (int step = 0; step < typed.size(); ++step) {
        const QString &text = typed.at(step);
        const HistorySelection found = typing.select({text, {}, {}});
        // The same as a ledger that saw no search before.
        const HistoryLedger fresh = readFolder(dir.path());
        compareSelections(found, fresh.select({text, {}, {}}));
        QCOMPARE(found.entries, lookAtEveryRow(typing, text));
        QVERIFY2(found.transactionCount == transactionsFound.at(step),
                 qPrintable(QStringLiteral("\"%1\": %2 transactions").arg(text).arg(found.transactionCount)));
    }
    // The warnings are found by their words: the break, the file not a page.
    QCOMPARE(typing.select({QStringLiteral("chain"), {}, {}}).warningCount, 1);
    QCOMPARE(typing.select({QStringLiteral("notes.cbk"), {}, {}}).warningCount, 1);
}

void TestHistorySearch::sortedOrderKeepsTheRowsFound()
{
    QTemporaryDir dir;
    writeVariedPages(dir.path());
    const HistoryLedger ledger = readFolder(dir.path());
    QVector<int> backwards(ledger.entries().size());
    // Filling through reverse iterators writes n − 1 down to 0: with three entries, {2, 1, 0}.
    std::iota(backwards.rbegin(), backwards.rend(), 0);
    for (const QString &text : {QString(), QStringLiteral("de"), QStringLiteral("86.42"), QStringLiteral("zzz")}) {
        const HistorySelection inOrder = ledger.select({text, {}, {}});
        // Given an order, the selection lists the entries found in that order; the sums and counts
        // stay the same.
        const HistorySelection reversed = ledger.select({text, {}, {}}, backwards);
        QVector<int> expected = inOrder.entries;
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(reversed.entries, expected);
        QCOMPARE(reversed.paidOut, inOrder.paidOut);
        QCOMPARE(reversed.transactionCount, inOrder.transactionCount);
    }
}

void TestHistorySearch::sumsAndTotalsFollowChangedPages()
{
    QTemporaryDir dir;
    writeVariedPages(dir.path());
    HistoryLedger ledger = readFolder(dir.path());
    // Searches and totals made before the change must not be what comes after.
    ledger.select({QStringLiteral("den"), {}, {}});
    ledger.select({QStringLiteral("86.42"), {}, {}});
    ledger.totals(ledger.select({}), TotalsPeriod::Month);

    // Page 2 saved again: another amount, a new description; a new page in
    // March; Page 1 gone.
    savePage(dir.filePath(QStringLiteral("Page2.cbk")),
             pageTexts(QStringLiteral("1400"),
                       {paid(QStringLiteral("2/1/2026"), QStringLiteral("Dentures"), QStringLiteral("300")),
                        received(QStringLiteral("2/9/2026"), QStringLiteral("Dental refund"), QStringLiteral("86.42"))}));
    savePage(dir.filePath(QStringLiteral("Page3.cbk")),
             pageTexts(QStringLiteral("1186.42"), {paid(QStringLiteral("3/2/2026"), QStringLiteral("Dentist"),
                                                        QStringLiteral("50"))}));
    // Reading the pages anew and adding them replaces the old Page 2 and adds Page 3.
    ledger.addPages({FolderPages::readPage(dir.filePath(QStringLiteral("Page2.cbk")), monthFirst()),
                     FolderPages::readPage(dir.filePath(QStringLiteral("Page3.cbk")), monthFirst())});
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Page1.cbk"))));
    // The file that is not a page is still present and is kept; Page 1 is not listed, so it is
    // dropped.
    ledger.keepOnly({dir.filePath(QStringLiteral("Page2.cbk")), dir.filePath(QStringLiteral("Page3.cbk")),
                     dir.filePath(QStringLiteral("Notes.cbk"))});

    const HistoryLedger fresh = readFolder(dir.path());
    // Dentures, Dental refund and Dentist.
    QCOMPARE(ledger.transactionCount(), 3);
    for (const QString &text : {QString(), QStringLiteral("den"), QStringLiteral("dent"), QStringLiteral("86.42")}) {
        const HistorySelection changed = ledger.select({text, {}, {}});
        compareSelections(changed, fresh.select({text, {}, {}}));
        QCOMPARE(changed.entries, lookAtEveryRow(ledger, text));
        for (TotalsPeriod period : {TotalsPeriod::Month, TotalsPeriod::Year})
            compareTotals(ledger.totals(changed, period), fresh.totals(fresh.select({text, {}, {}}), period));
    }
    const HistorySelection all = ledger.select({});
    // 300 + 50 = 350 paid out; the refund is the only deposit.
    QCOMPARE(all.paidOut, readAmount(QStringLiteral("350")).value);
    QCOMPARE(all.paidIn, readAmount(QStringLiteral("86.42")).value);
    const QVector<PeriodTotal> months = ledger.totals(all, TotalsPeriod::Month);
    QCOMPARE(months.size(), 2);
    // February: 1400 − 300 + 86.42 = 1186.42; March takes 50 more, to 1136.42.
    QCOMPARE(months.at(0).closingBalance, readAmount(QStringLiteral("1186.42")).value);
    QCOMPARE(months.at(1).closingBalance, readAmount(QStringLiteral("1136.42")).value);
    // "dent" now finds Dentures, Dental refund and Dentist.
    QCOMPARE(ledger.select({QStringLiteral("dent"), {}, {}}).transactionCount, 3);
}

QUILLANE_TEST_MAIN(TestHistorySearch)
#include "tst_historysearch.moc"
