/*
 * Tests reading one register page and scanning several pages into an ordered history. Each test
 * builds page contents from TestRow values with pageTexts. It then either reads one page with
 * PageReader::read, or writes pages to a temporary folder and scans them with collectPageSources
 * and PageSequence::scan. Checks cover transactions, notes, dates, balances and problem texts,
 * which begin with the page name and, for a row, its number. Dates are always read month first
 * through monthFirst().
 */
#include "pages/TestPages.h"
#include "fieldfile/NamedFieldFile.h"
#include "pages/PageSequence.h"
#include "fieldfile/RegisterGrid.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

// Needed so TestRow can be a QTest column type in oneRow_data.
Q_DECLARE_METATYPE(quillane::test::TestRow)

class TestPageSequence : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot fills a table, and QtTest runs the slot of the same name once per row.
    void oneRow_data();
    void oneRow();
    void sumsAreExact();
    void blankDateTakesTheRowAbove();
    void pagesInOrderOfFirstDateThenName();
    void chainBreakGivesBothFigures();
    void unreadableFilesAreNamed_data();
    void unreadableFilesAreNamed();
    void datesWithoutYear_data();
    void datesWithoutYear();
    void pageWithoutWholeDateFollowsAnother_data();
    void pageWithoutWholeDateFollowsAnother();
    void overlappingPagesAreListed_data();
    void overlappingPagesAreListed();
};

// Every row here is the only row of a page that starts at 100. From the messages below, the fourth
// TestRow field is the payment, the fifth the deposit and the sixth the balance shown on the page.
void TestPageSequence::oneRow_data()
{
    QTest::addColumn<TestRow>("row");
    QTest::addColumn<int>("transactions");
    QTest::addColumn<int>("notes");
    QTest::addColumn<QString>("change"); // of the one transaction
    QTest::addColumn<QString>("problem"); // part of the row's problem; empty: none

    // A payment lowers the balance, so 86.42 paid gives a change of -86.42.
    QTest::newRow("payment") << TestRow {"7", "3/1/2026", "Shop", "86.42", {}, {}} << 1 << 0 << "-86.42" << "";
    QTest::newRow("deposit with $ and thousands")
        << TestRow {{}, "3/1/2026", "Pay", {}, "$1,250.00", {}} << 1 << 0 << "1250.00" << "";
    // Both columns count: 25.5 deposited minus 10 paid is 15.50.
    QTest::newRow("both amounts") << TestRow {{}, "3/1/2026", "Swap", "10", "25.5", {}} << 1 << 0 << "15.50" << "";
    QTest::newRow("note") << TestRow {{}, "3/1/2026", "call the bank", {}, {}, {}} << 0 << 1 << ""
                          << "a note without an amount: \"call the bank\"";
    // A rejected amount turns the row into a note rather than a transaction, so the counts are 0
    // and 1.
    QTest::newRow("exponent is not an amount")
        << TestRow {{}, "3/1/2026", "x", "1e400", {}, QStringLiteral("0"), true} << 0 << 1 << ""
        << "the payment \"1e400\" is not an amount";
    QTest::newRow("words are not an amount")
        << TestRow {{}, "3/1/2026", "x", {}, "abc", QStringLiteral("0"), true} << 0 << 1 << ""
        << "the deposit \"abc\" is not an amount";
    // 100 minus 1 is 99.00, which is not the 98.5 typed. The mismatch is reported, but the
    // transaction is kept.
    QTest::newRow("mistyped balance")
        << TestRow {{}, "3/1/2026", "x", "1", {}, QStringLiteral("98.5"), true} << 1 << 0 << "-1.00"
        << "the page shows the balance 98.50, but the rows add up to 99.00";
    // With no balance typed, the figure the rows add up to, 99.00, is taken.
    QTest::newRow("no balance shown") << TestRow {{}, "3/1/2026", "x", "1", {}, QString(), true} << 1 << 0
                                      << "-1.00" << "no balance shown; 99.00 is used";
    // With no other date on the page nor a page before it, the row cannot be
    // dated: it is named, never put on the file's date or in 1970.
    QTest::newRow("unreadable date") << TestRow {{}, "soon", "x", "1", {}, {}} << 0 << 1 << ""
                                     << "the date \"soon\" is not a date";
    // The same row as above, checked against a second message. Both are expected among its
    // problems, because only containment is tested.
    QTest::newRow("unreadable date, nothing else") << TestRow {{}, "soon", "x", "1", {}, {}} << 0 << 1 << ""
                                                   << "no date can be worked out";
    // Month 25 cannot be read month first, so the day-first reading is used and named.
    QTest::newRow("date in the other order") << TestRow {{}, "25/12/2026", "x", "1", {}, {}} << 1 << 0 << "-1.00"
                                             << "the date \"25/12/2026\" reads only day first: read as 2026-12-25";
    QTest::newRow("no date anywhere") << TestRow {{}, {}, "x", "1", {}, {}} << 0 << 1 << ""
                                      << "no date can be worked out";
    // "3/1" has no year, and no whole date on the page to take one from, so the row becomes a
    // note.
    QTest::newRow("no year and nothing to take one from") << TestRow {{}, "3/1", "x", "1", {}, {}} << 0 << 1 << ""
                                                          << "the date \"3/1\" has no year";
}

void TestPageSequence::oneRow()
{
    QFETCH(TestRow, row);
    QFETCH(int, transactions);
    QFETCH(int, notes);
    QFETCH(QString, change);
    QFETCH(QString, problem);

    // The file name given here, P.cbk, is the prefix every problem text carries.
    const PageReading reading = PageReader::read(pageTexts(QStringLiteral("100"), {row}), QStringLiteral("P.cbk"), monthFirst());
    QCOMPARE(reading.page.transactions.size(), transactions);
    QCOMPARE(reading.page.notes.size(), notes);
    // The change is only checked when a transaction exists, because first() on an empty vector
    // must not be called.
    if (transactions > 0)
        QCOMPARE(reading.page.transactions.first().change().toString(2), change);
    const QString problems = problemTexts(reading.problems);
    // An empty expected problem means the page must have no problems at all, not merely lack a
    // given one.
    if (problem.isEmpty())
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    else
        QVERIFY2(problems.contains(QStringLiteral("P.cbk, row 1: ") + problem), qPrintable(problems));
}

// 30 deposits of 0.1 add 3.00 to the starting 0.2, and the payment of 86.42 then gives exactly
// -83.22.
void TestPageSequence::sumsAreExact()
{
    // In binary floating point 0.1 + 0.2 is 0.30000000000000004.
    QVector<TestRow> rows;
    // Together with the payment below these make 31 rows, all expected to be transactions, which
    // must match RegisterGrid::kRowCount.
    for (int i = 0; i < 30; ++i)
        rows.append({{}, QStringLiteral("3/1/2026"), QStringLiteral("dime"), {}, QStringLiteral("0.1"), {}});
    // The description is a number too; only the payment column is expected to change the balance.
    rows.append({{}, QStringLiteral("3/1/2026"), QStringLiteral("86.42"), QStringLiteral("86.42"), {}, {}});
    const PageReading reading = PageReader::read(pageTexts(QStringLiteral("0.2"), rows), QStringLiteral("P"), monthFirst());
    QCOMPARE(reading.page.transactions.size(), RegisterGrid::kRowCount);
    // Compared as text to two places, so any floating-point drift would show.
    QCOMPARE(reading.page.lastBalance.toString(2), QStringLiteral("-83.22"));
    QVERIFY2(reading.problems.isEmpty(), qPrintable(problemTexts(reading.problems)));
}

// Month first, 3/5/2026 is 2026-03-05. Row 1 has nothing above it, so it takes the page's first
// date. Row 3 takes the date of row 2.
void TestPageSequence::blankDateTakesTheRowAbove()
{
    const PageReading reading = PageReader::read(
        pageTexts(QStringLiteral("0"),
                  {{{}, {}, QStringLiteral("first"), QStringLiteral("1"), {}, {}},
                   {{}, QStringLiteral("3/5/2026"), QStringLiteral("second"), QStringLiteral("1"), {}, {}},
                   {{}, {}, QStringLiteral("third"), QStringLiteral("1"), {}, {}}}),
        QStringLiteral("P"), monthFirst());
    QCOMPARE(reading.page.transactions.at(0).date, QDate(2026, 3, 5));
    QCOMPARE(reading.page.transactions.at(2).date, QDate(2026, 3, 5));
    const QString problems = problemTexts(reading.problems);
    QVERIFY2(problems.contains(QStringLiteral("P, row 1: no date and none above; the page's first date (2026-03-05) is used")),
             qPrintable(problems));
    QVERIFY2(problems.contains(QStringLiteral("P, row 3: no date; the date of the row above (2026-03-05) is used")),
             qPrintable(problems));
}

// The page order is checked against names from writeChainedPages plus OldPage10.cbk, which is
// dated 3/1/2026.
void TestPageSequence::pagesInOrderOfFirstDateThenName()
{
    QTemporaryDir dir;
    const TestFolder folder = writeChainedPages(dir.path());
    savePage(dir.filePath(QStringLiteral("OldPage10.cbk")),
             pageTexts(QStringLiteral("0"), {{{}, QStringLiteral("3/1/2026"), QStringLiteral("x"), QStringLiteral("1"), {}, {}}}));
    // The folder is named as a whole; collectPageSources must report no error before scanning.
    const PageSourceList sources = collectPageSources({dir.path()});
    QCOMPARE(sources.error, QString());
    const PageSequence history = PageSequence::scan(sources.sources, monthFirst());
    QVERIFY(history.ok());
    QStringList names;
    for (const PageSummary &page : history.pages())
        names.append(page.source.name);
    // Same first date: by name, numbers as numbers; a page without dates last.
    QCOMPARE(names, (QStringList {QStringLiteral("OldPage1.cbk"), QStringLiteral("OldPage10.cbk"),
                                  QStringLiteral("OldPage2.cbk"), QStringLiteral("Empty.cbk")}));
    // The counts expected on the first page come from what writeChainedPages writes.
    QCOMPARE(history.pages().first().transactionCount, 4);
    QCOMPARE(history.pages().first().noteCount, 1);
    // The last page in the order, Empty.cbk, is expected to end at the chain's final balance.
    QCOMPARE(history.pages().last().lastBalance.toString(2), folder.finalBalance);
}

// writeBrokenChainPage adds CurrentPage.cbk, which starts at 9999.99 rather than where the chain
// ends.
void TestPageSequence::chainBreakGivesBothFigures()
{
    QTemporaryDir dir;
    const TestFolder folder = writeChainedPages(dir.path());
    writeBrokenChainPage(dir.path());
    const PageSequence history = PageSequence::scan(collectPageSources({dir.path()}).sources, monthFirst());
    QVERIFY(history.ok());
    // Two breaks are expected, but only the first, from OldPage2.cbk to CurrentPage.cbk, is
    // checked.
    QCOMPARE(history.chainBreaks().size(), 2);
    const ChainBreak &chainBreak = history.chainBreaks().first();
    QCOMPARE(chainBreak.previousPage, QStringLiteral("OldPage2.cbk"));
    QCOMPARE(chainBreak.page, QStringLiteral("CurrentPage.cbk"));
    QCOMPARE(chainBreak.previousLastBalance.toString(2), folder.finalBalance);
    QCOMPARE(chainBreak.startingBalance.toString(2), QStringLiteral("9999.99"));
    // The problem text has to give both the start of the new page and the end of the page before
    // it.
    QVERIFY(problemTexts(history.problems())
                .contains(QStringLiteral("CurrentPage.cbk: starts at 9999.99, but OldPage2.cbk ends at %1")
                              .arg(folder.finalBalance)));
}

// Each row is a file that cannot be read as a page, with the reason its error is expected to
// contain.
void TestPageSequence::unreadableFilesAreNamed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("keys"); // > 0: a named-field file with Name1..NameN instead
    QTest::addColumn<QString>("message");
    QTest::newRow("text file") << QByteArray("hello, not a page\n") << 0 << "is not a register page";
    QTest::newRow("empty file") << QByteArray() << 0 << "is too short to be a page file (0 bytes)";
    // With keys set, the content column is unused and a named-field file with that many Name keys
    // is saved instead.
    QTest::newRow("card table") << QByteArray() << 160 << "is a card table, not a register page";
    QTest::newRow("calibration file") << QByteArray() << 1 << "is a printer calibration file, not a register page";
    // 7 keys matches neither the 160 of a card table nor the 1 of a calibration file, so the count
    // of fields is named.
    QTest::newRow("other field file") << QByteArray() << 7 << "lacks the page's 225 fields";
}

void TestPageSequence::unreadableFilesAreNamed()
{
    QFETCH(QByteArray, content);
    QFETCH(int, keys);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Bad.cbk")));
    // nameKey(i) gives the key for Name1 to NameN, each with the value "1".
    if (keys > 0) {
        NamedFieldSet set;
        for (int i = 1; i <= keys; ++i)
            set.write(NamedFieldSet::nameKey(i), QStringLiteral("1"));
        QVERIFY(NamedFieldFile::save(set, file.fileName()).ok());
    } else {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
    }
    // Named on its own, it stops the export.
    const PageSequence named = PageSequence::scan(collectPageSources({file.fileName()}).sources, monthFirst());
    QVERIFY(!named.ok());
    // The error must begin with the file's full path, so the user can see which file stopped the
    // scan.
    QVERIFY2(named.error().startsWith(file.fileName()), qPrintable(named.error()));
    QVERIFY2(named.error().contains(message), qPrintable(named.error()));

    // Found in a folder, it is left out with the same reason and the rest goes on.
    savePage(dir.filePath(QStringLiteral("Good.cbk")),
             pageTexts(QStringLiteral("10"), {{{}, QStringLiteral("3/1/2026"), QStringLiteral("Coffee"),
                                               QStringLiteral("3.50"), {}, {}}}));
    // The same bad file scanned within its folder next to Good.cbk.
    const PageSequence folder = PageSequence::scan(collectPageSources({dir.path()}).sources, monthFirst());
    QVERIFY2(folder.ok(), qPrintable(folder.error()));
    // Only Good.cbk becomes a page.
    QCOMPARE(folder.pages().size(), 1);
    QCOMPARE(folder.pages().first().source.name, QStringLiteral("Good.cbk"));
    const QVector<PageProblem> problems = folder.problems();
    QVERIFY(!problems.isEmpty());
    // The first problem repeats the error from scanning the file on its own, with "; left out"
    // appended.
    QCOMPARE(problems.first().text(), named.error() + QStringLiteral("; left out"));
    // A left-out file still counts among the scan's input files.
    QVERIFY(folder.inputFiles().contains(file.fileName()));
}

// Needed so QVector<QDate> can be a QTest column type.
Q_DECLARE_METATYPE(QVector<QDate>)

namespace {

// One payment of 1 on the given date, described as "x"; an empty date gives a row with no date.
TestRow paymentOn(const QString &date)
{
    return {{}, date, QStringLiteral("x"), QStringLiteral("1"), {}, {}};
}

} // namespace

// Each row lists the dates typed on one page in order and the dates they are expected to be read
// as.
void TestPageSequence::datesWithoutYear_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QVector<QDate>>("dates");
    QTest::addColumn<QString>("problem"); // part of the problems; empty: none
    // Without a year, 12/28 takes 2025 from the row above, and 1/3 is read as the following
    // January, 2026.
    QTest::newRow("across New Year") << QStringList {"12/27/2025", "12/28", "1/3"}
                                     << QVector<QDate> {{2025, 12, 27}, {2025, 12, 28}, {2026, 1, 3}} << "";
    QTest::newRow("on through the year") << QStringList {"12/27/2025", "1/3", "3/1", "6/1", "9/1"}
                                         << QVector<QDate> {{2025, 12, 27}, {2026, 1, 3}, {2026, 3, 1}, {2026, 6, 1},
                                                            {2026, 9, 1}}
                                         << "";
    // 3/5 stays in 2026 rather than moving to 2027, and is reported as earlier than the row above.
    QTest::newRow("a late entry stays in its year")
        << QStringList {"3/20/2026", "3/5"} << QVector<QDate> {{2026, 3, 20}, {2026, 3, 5}}
        << "row 2: the date 2026-03-05 is earlier than the row above (2026-03-20)";
    // A yearless row above the first whole date takes the year that places it just before
    // 2026-01-02, which is 2025.
    QTest::newRow("above the first whole date") << QStringList {"12/30", "1/2/2026"}
                                                << QVector<QDate> {{2025, 12, 30}, {2026, 1, 2}} << "";
    // 2028 is a leap year, so 2/29/2028 exists and lies nine days after 2/20.
    QTest::newRow("leap day in reach") << QStringList {"2/20/2028", "2/29"}
                                       << QVector<QDate> {{2028, 2, 20}, {2028, 2, 29}} << "";
    // The nearest 29 Februaries, in 2024 and 2028, are both more than six months from 2026-02-20.
    // The row then takes the date of the row above.
    QTest::newRow("leap day out of reach")
        << QStringList {"2/20/2026", "2/29"} << QVector<QDate> {{2026, 2, 20}, {2026, 2, 20}}
        << "row 2: the date \"2/29\" has no year, and that day is not within six months of 2026-02-20";
    // 28 cannot be a month, so the row is read day first and the reading is named.
    QTest::newRow("reads in one order only") << QStringList {"12/27/2025", "28/12"}
                                             << QVector<QDate> {{2025, 12, 27}, {2025, 12, 28}}
                                             << "row 2: the date \"28/12\" reads only day first";
}

void TestPageSequence::datesWithoutYear()
{
    QFETCH(QStringList, typed);
    QFETCH(QVector<QDate>, dates);
    QFETCH(QString, problem);
    QVector<TestRow> rows;
    for (const QString &date : typed)
        rows.append(paymentOn(date));
    // The page starts at 100, and each row is a payment of 1.
    const PageReading reading = PageReader::read(pageTexts(QStringLiteral("100"), rows), QStringLiteral("P"), monthFirst());
    QCOMPARE(datesOf(reading.page), dates);
    const QString problems = problemTexts(reading.problems);
    if (problem.isEmpty())
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    else
        QVERIFY2(problems.contains(problem), qPrintable(problems));
}

// Z.cbk ends at 499 and A.cbk ends at 99, so 499 ties B.cbk to Z.cbk by balance. A start of 7
// matches no page.
void TestPageSequence::pageWithoutWholeDateFollowsAnother_data()
{
    QTest::addColumn<QString>("startingBalance"); // of the page without a whole date, named B.cbk
    QTest::addColumn<QVector<QDate>>("dates");
    // A.cbk (12/20/2025, ends at 99) and Z.cbk (6/10/2026, ends at 499).
    QTest::newRow("follows the page it starts from") << "499" << QVector<QDate> {{2026, 6, 30}, {2026, 7, 2}};
    QTest::newRow("else the page before by name") << "7" << QVector<QDate> {{2025, 12, 30}, {2026, 1, 2}};
}

void TestPageSequence::pageWithoutWholeDateFollowsAnother()
{
    QFETCH(QString, startingBalance);
    QFETCH(QVector<QDate>, dates);
    QTemporaryDir dir;
    savePage(dir.filePath(QStringLiteral("A.cbk")), pageTexts(QStringLiteral("100"), {paymentOn(QStringLiteral("12/20/2025"))}));
    savePage(dir.filePath(QStringLiteral("Z.cbk")), pageTexts(QStringLiteral("500"), {paymentOn(QStringLiteral("6/10/2026"))}));
    // The typed days are chosen to sit just after the page B.cbk should follow, so each case has
    // dates near its reference.
    const bool fromZ = startingBalance == QLatin1String("499");
    savePage(dir.filePath(QStringLiteral("B.cbk")),
             pageTexts(startingBalance, {paymentOn(fromZ ? QStringLiteral("6/30") : QStringLiteral("12/30")),
                                         paymentOn(fromZ ? QStringLiteral("7/2") : QStringLiteral("1/2")), paymentOn({})}));
    const PageSequence history = PageSequence::scan(collectPageSources({dir.path()}).sources, monthFirst());
    QVERIFY(history.ok());
    // B.cbk is found by name, because where it lands in the order depends on the dates it was
    // given.
    int index = -1;
    for (int i = 0; i < history.pages().size(); ++i)
        if (history.pages().at(i).source.name == QLatin1String("B.cbk"))
            index = i;
    QVERIFY(index >= 0);
    QString error;
    const PageReading reading = history.readPage(index, &error);
    QCOMPARE(error, QString());
    // The third row has no date at all: it takes the one above it.
    QCOMPARE(datesOf(reading.page), (QVector<QDate> {dates.at(0), dates.at(1), dates.at(1)}));
    // The page summary's first date must match the dates the reading gives.
    QCOMPARE(history.pages().at(index).firstDate, dates.at(0));
    const QString problems = problemTexts(history.problems());
    // Once a reference page gives the year, no row may be reported as lacking one.
    QVERIFY2(!problems.contains(QStringLiteral("has no year")), qPrintable(problems));
}

// A.cbk ends at 98 and B.cbk starts at 98, so the chain is unbroken and any problem comes from the
// dates.
void TestPageSequence::overlappingPagesAreListed_data()
{
    QTest::addColumn<QString>("secondPageDate"); // B.cbk's first row; A.cbk runs 3/1..3/20/2026
    QTest::addColumn<bool>("overlap");
    QTest::newRow("later page starts before the first ends") << "3/10/2026" << true;
    // Sharing the last day is not an overlap; only starting strictly before A.cbk's last date
    // counts.
    QTest::newRow("later page starts the day the first ends") << "3/20/2026" << false;
    QTest::newRow("later page starts after") << "3/21/2026" << false;
}

void TestPageSequence::overlappingPagesAreListed()
{
    QFETCH(QString, secondPageDate);
    QFETCH(bool, overlap);
    QTemporaryDir dir;
    savePage(dir.filePath(QStringLiteral("A.cbk")),
             pageTexts(QStringLiteral("100"), {paymentOn(QStringLiteral("3/1/2026")), paymentOn(QStringLiteral("3/20/2026"))}));
    savePage(dir.filePath(QStringLiteral("B.cbk")),
             pageTexts(QStringLiteral("98"), {paymentOn(secondPageDate), paymentOn(QStringLiteral("3/25/2026"))}));
    const PageSequence history = PageSequence::scan(collectPageSources({dir.path()}).sources, monthFirst());
    QVERIFY(history.ok());
    const QString problems = problemTexts(history.problems());
    // The typed date is turned into ISO form to build the expected message. An overlap must
    // produce exactly this text, and no overlap must not.
    QCOMPARE(problems.contains(QStringLiteral("A.cbk: its rows run to 2026-03-20, but B.cbk, which follows it, has rows "
                                              "from %1")
                                   .arg(QDate::fromString(secondPageDate, QStringLiteral("M/d/yyyy")).toString(Qt::ISODate))),
             overlap);
    // Without an overlap the scan must report no problems at all.
    QVERIFY2(overlap || problems.isEmpty(), qPrintable(problems));
}

// The moc output included below is needed because the Q_OBJECT class is declared in this source
// file.
QUILLANE_TEST_MAIN(TestPageSequence)
#include "tst_pagesequence.moc"
