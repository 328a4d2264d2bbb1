/*
 * Checks a ledger of register pages read from a folder, and a loader that reads the folder in the
 * background and keeps the ledger current. Most cases read the folder once through readFolder,
 * then check counts of pages, transactions, chain breaks and other warnings, searches by text and
 * date range, sums per month and year, and the pages shown for a selection. The following cases
 * connect the loader's pagesRead, loaded and folderChanged signals to a ledger, so every change in
 * the folder starts a load that is given the pages the ledger already knows. Those cases then
 * check how saves, removals, same-size rewrites with the time set back, a swapped-in pipe and
 * destruction mid-load are handled. Inotify watches are counted through /proc to check that one
 * watch covers the whole folder.
 */
#include "pages/TestPages.h"
#include "ReadFolder.h"
#include "common/AmountReading.h"
#include "fieldfile/RegisterGrid.h"
#include "history/HistoryChartData.h"
#include "history/HistoryLedger.h"
#include "history/HistoryLoader.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace quillane;
using namespace quillane::test;

namespace {

// The ledger as a loader fills it and keeps it current.
struct FollowedLedger {
    // Declared before the loader, so it is destroyed after it: the loader goes first, and its
    // connections, whose context object is the loader, go with it before the ledger they write to.
    HistoryLedger ledger;
    HistoryLoader loader;

    explicit FollowedLedger(const QString &folder)
    {
        // Each batch of pages the loader reads is added to the ledger as it arrives, before the
        // load ends.
        QObject::connect(&loader, &HistoryLoader::pagesRead, &loader,
                         [this](QVector<FolderPage> pages, int, int) { ledger.addPages(std::move(pages)); });
        // At the end of a load, pages the scan no longer found in the folder are dropped from the
        // ledger.
        QObject::connect(&loader, &HistoryLoader::loaded, &loader,
                         [this](const FolderScan &scan) { ledger.keepOnly(scan.present); });
        // A change in the folder starts a new load that is given the pages the ledger already has
        // and the same month-first date reading.
        QObject::connect(&loader, &HistoryLoader::folderChanged, &loader,
                         [this, folder] { loader.load(folder, ledger.knownPages(), monthFirst()); });
    }
};

// The first payment of the page with this name, as the ledger has it.
QString firstPayment(const HistoryLedger &ledger, const QString &name)
{
    // Pages are searched in ledger order; the result is empty when no page has this name, when its
    // page has no rows, or when its first row has no payment.
    for (int position = 0; position < ledger.pageCount(); ++position) {
        const PageTransactions &page = ledger.page(position).page;
        // toString(2) writes two decimals, so a payment read from "120" comes back as "120.00".
        if (page.name == name && !page.transactions.isEmpty() && page.transactions.first().payment)
            return page.transactions.first().payment->toString(2);
    }
    return {};
}

// Every inotify watch this process holds, over all its descriptors.
int inotifyWatches()
{
    int count = 0;
    // On Linux, the fdinfo entry of an inotify descriptor has one "inotify wd:" line per watch,
    // and other descriptors have none, so summing the lines over all entries counts every watch.
    const QDir descriptors(QStringLiteral("/proc/self/fdinfo"));
    for (const QString &descriptor : descriptors.entryList(QDir::Files)) {
        QFile info(descriptors.filePath(descriptor));
        // A descriptor that closes between the listing and the open is skipped and counts zero.
        if (info.open(QIODevice::ReadOnly))
            count += int(info.readAll().count("inotify wd:"));
    }
    return count;
}

// Turns the amount texts of the data tables into Decimals, so they can be compared with the
// ledger's sums.
Decimal amount(const char *text)
{
    const AmountReading reading = readAmount(QString::fromLatin1(text));
    return reading.value;
}

} // namespace

class TestHistoryLedger : public QObject {
    Q_OBJECT
private slots:
    void folders_data();
    void folders();
    void search_data();
    void search();
    void totalsByMonthAndYear();
    void amountsOfEveryScale_data();
    void amountsOfEveryScale();
    void shownPagesOfAPartialPage();
    void savedFileIsFollowed();
    void sameSizeRewriteWithItsTimeSetBackIsSeen_data();
    void sameSizeRewriteWithItsTimeSetBackIsSeen();
    void aPipeSwappedInNeverHoldsTheLoader();
    void destroyedWhileLoadingReturns();
    void chartBalanceIsTheDaysTotal();
    void oneWatchWhateverThePages();
};

// One row per kind of folder: the counts and sums expected after a single read of all of it.
void TestHistoryLedger::folders_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("transactions");
    QTest::addColumn<int>("chainBreaks");
    QTest::addColumn<int>("problems");
    QTest::addColumn<QString>("paidOut");
    QTest::addColumn<QString>("paidIn");

    // Built by writeThreePagesWithABreak, which the search, totals and shown-pages cases also use.
    QTest::newRow("three pages, one chain break") << "broken" << 3 << 5 << 1 << 0 << "246.42" << "1000";
    // No date can be worked out for either row: both are named and left
    // out, never dated by the file or 1970.
    QTest::newRow("unreadable dates") << "baddates" << 1 << 0 << 0 << 4 << "0" << "0";
    // A folder with no files gives a ledger with nothing in it and sums of zero.
    QTest::newRow("empty folder") << "empty" << 0 << 0 << 0 << 0 << "0" << "0";
    // 200 pages of 31 rows paying 1 each: 200 × 31 = 6200 transactions and 6200 paid out.
    QTest::newRow("200 pages") << "many" << 200 << 200 * 31 << 0 << 0 << "6200" << "0";
    // The file is counted as a page with no transactions, and its one problem is a warning.
    QTest::newRow("a file that is not a page") << "foreign" << 1 << 0 << 0 << 1 << "0" << "0";
}

void TestHistoryLedger::folders()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString folder = dir.path();
    if (kind == QLatin1String("broken")) {
        writeThreePagesWithABreak(folder);
    } else if (kind == QLatin1String("baddates")) {
        savePage(folder + QStringLiteral("/Odd.cbk"),
                 pageTexts(QStringLiteral("50"), {{{}, QStringLiteral("31/31/2026"), QStringLiteral("A"),
                                                   QStringLiteral("10"), {}, {}},
                                                  {{}, QStringLiteral("someday"), QStringLiteral("B"),
                                                   QStringLiteral("20"), {}, {}}}));
    } else if (kind == QLatin1String("many")) {
        // Each page spends 31.00 from where the one before ended.
        for (int page = 0; page < 200; ++page) {
            QVector<TestRow> rows;
            const QDate month = QDate(2020, 1, 1).addMonths(page);
            // Rows are dated day by day from the first of the month, so in a month shorter than 31
            // days the last rows fall in the next one.
            for (int row = 0; row < 31; ++row)
                rows.append({{}, month.addDays(row).toString(QStringLiteral("M/d/yyyy")),
                             QStringLiteral("Item %1").arg(row), QStringLiteral("1"), {}, {}});
            savePage(folder + QStringLiteral("/Page%1.cbk").arg(page),
                     pageTexts(QString::number(10000 - 31 * page), rows));
        }
    } else if (kind == QLatin1String("foreign")) {
        QFile file(folder + QStringLiteral("/Notes.cbk"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a page\n");
    }

    const HistoryLedger ledger = readFolder(folder);
    QTEST(ledger.pageCount(), "pages");
    QTEST(ledger.transactionCount(), "transactions");
    QTEST(int(ledger.chainBreaks().size()), "chainBreaks");
    // An empty filter selects every entry, so its counts and sums are those of the whole ledger.
    const HistorySelection all = ledger.select({});
    QCOMPARE(all.transactionCount, ledger.transactionCount());
    QFETCH(int, problems);
    QFETCH(int, chainBreaks);
    // Warnings are problems and chain breaks together, since both appear as entries of the
    // selection.
    QCOMPARE(all.warningCount, problems + chainBreaks);
    QFETCH(QString, paidOut);
    QFETCH(QString, paidIn);
    QCOMPARE(all.paidOut, amount(paidOut.toLatin1()));
    QCOMPARE(all.paidIn, amount(paidIn.toLatin1()));
    if (kind == QLatin1String("many")) {
        // Pages named 2, 10, 100 still come in the order of their dates.
        QCOMPARE(ledger.page(10).page.name, QStringLiteral("Page10.cbk"));
        // Page 199 opens at 10000 − 31 × 199 = 3831 and spends 31, ending at 3800.
        QCOMPARE(ledger.page(199).page.lastBalance, amount("3800"));
    }
}

// Searches over the three pages with a break, by text, by a date range or both; an invalid QDate
// leaves that end of the range open.
void TestHistoryLedger::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("transactions");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QString>("paidOut");
    QTest::addColumn<QString>("paidIn");

    QTest::newRow("everything") << "" << QDate() << QDate() << 5 << 1 << "246.42" << "1000";
    QTest::newRow("description, any case") << "DENTIST" << QDate() << QDate() << 2 << 0 << "206.42" << "0";
    QTest::newRow("an amount as typed") << "86.42" << QDate() << QDate() << 1 << 0 << "86.42" << "0";
    // A currency sign and other digits still read as the amount 500, which matches both deposits:
    // 1000 paid in.
    QTest::newRow("an amount, other digits") << "$500.00" << QDate() << QDate() << 2 << 0 << "0" << "1000";
    QTest::newRow("check number") << "102" << QDate() << QDate() << 1 << 0 << "40" << "0";
    QTest::newRow("blanks around") << "  pay " << QDate() << QDate() << 2 << 0 << "0" << "1000";
    QTest::newRow("nothing matches") << "plumber" << QDate() << QDate() << 0 << 0 << "0" << "0";
    // The text matches the break's words and no transaction, so only the warning is found.
    QTest::newRow("the chain break by its words") << "chain" << QDate() << QDate() << 0 << 1 << "0" << "0";
    QTest::newRow("February") << "" << QDate(2026, 2, 1) << QDate(2026, 2, 28) << 1 << 1 << "40" << "0";
    QTest::newRow("from a date on") << "" << QDate(2026, 3, 9) << QDate() << 2 << 0 << "120" << "500";
    // The day given as the end of the range is itself included.
    QTest::newRow("up to a date, both ends kept") << "" << QDate() << QDate(2026, 1, 20) << 2 << 0 << "86.42" << "500";
    QTest::newRow("search within a range") << "dentist" << QDate(2026, 3, 1) << QDate() << 1 << 0 << "120" << "0";
}

void TestHistoryLedger::search()
{
    QFETCH(QString, text);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QTemporaryDir dir;
    writeThreePagesWithABreak(dir.path());
    const HistoryLedger ledger = readFolder(dir.path());
    const HistorySelection selection = ledger.select({text, from, to});
    QTEST(selection.transactionCount, "transactions");
    QTEST(selection.warningCount, "warnings");
    QFETCH(QString, paidOut);
    QFETCH(QString, paidIn);
    QCOMPARE(selection.paidOut, amount(paidOut.toLatin1()));
    QCOMPARE(selection.paidIn, amount(paidIn.toLatin1()));
    // The expected net is worked out with Decimal's minus, as paid in less paid out.
    QCOMPARE(selection.net(), amount(paidIn.toLatin1()).minus(amount(paidOut.toLatin1())).value());
}

void TestHistoryLedger::totalsByMonthAndYear()
{
    QTemporaryDir dir;
    writeThreePagesWithABreak(dir.path());
    const HistoryLedger ledger = readFolder(dir.path());
    // Totals per month of an unfiltered selection: one period for each of January, February and
    // March.
    const QVector<PeriodTotal> months = ledger.totals(ledger.select({}), TotalsPeriod::Month);
    QCOMPARE(months.size(), 3);
    QCOMPARE(months.at(0).start, QDate(2026, 1, 1));
    QCOMPARE(months.at(0).paidOut, amount("86.42"));
    QCOMPARE(months.at(0).paidIn, amount("500"));
    QCOMPARE(months.at(0).closingBalance, amount("513.58"));
    QCOMPARE(months.at(1).closingBalance, amount("493.58"));
    // March's net is its closing balance less February's: 873.58 − 493.58 = 380.
    QCOMPARE(months.at(2).net(), amount("380"));
    QCOMPARE(months.at(2).closingBalance, amount("873.58"));

    // A search narrows what is summed, never the balance a month ended at.
    const QVector<PeriodTotal> dentist = ledger.totals(ledger.select({QStringLiteral("dentist"), {}, {}}),
                                                       TotalsPeriod::Month);
    // Only January and March have a dentist row, so there are two periods, and the second is
    // March.
    QCOMPARE(dentist.size(), 2);
    QCOMPARE(dentist.at(1).start, QDate(2026, 3, 1));
    QCOMPARE(dentist.at(1).paidOut, amount("120"));
    QCOMPARE(dentist.at(1).closingBalance, amount("873.58"));

    // Every row falls in 2026, so one yearly period holds all the payments.
    const QVector<PeriodTotal> years = ledger.totals(ledger.select({}), TotalsPeriod::Year);
    QCOMPARE(years.size(), 1);
    QCOMPARE(years.at(0).paidOut, amount("246.42"));
    QCOMPARE(years.at(0).closingBalance, amount("873.58"));
}

void TestHistoryLedger::amountsOfEveryScale_data()
{
    // Each scale is the number of decimals an amount is written with.
    QTest::addColumn<QStringList>("payments"); // one row each, a deposit when it starts with "+"
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("transactions");
    QTest::addColumn<QString>("paidOut");
    QTest::addColumn<QString>("paidIn");

    const QStringList mixed {"5", "5.5", "+0.125", "12.30"};
    // 5 + 5.5 + 12.30 = 22.8 paid out; the one deposit is 0.125.
    QTest::newRow("everything, three scales") << mixed << "" << 4 << "22.8" << "0.125";
    // The text "5" matches the amount 5 only, not 5.5.
    QTest::newRow("whole number, not its tenths") << mixed << "5" << 1 << "5" << "0";
    QTest::newRow("trailing zero typed") << mixed << "5.50" << 1 << "5.5" << "0";
    // 0.1250 has the same value as 0.125, so it matches the deposit.
    QTest::newRow("more digits than any amount, zeros") << mixed << "0.1250" << 1 << "0" << "0.125";
    // No amount is worth 5.501, so nothing is found and the sums are zero.
    QTest::newRow("more digits than any amount, not zeros") << mixed << "5.501" << 0 << "0" << "0";
    QTest::newRow("fewer digits than written") << mixed << "12.3" << 1 << "12.3" << "0";
    // At one shared scale a thousand would need 21 digits: added exactly all the same.
    const QStringList wide {"1000", "+0.00000000000000001", "2000"};
    QTest::newRow("scales too far apart, everything") << wide << "" << 3 << "3000" << "0.00000000000000001";
    QTest::newRow("scales too far apart, one amount") << wide << "1000" << 1 << "1000" << "0";
    QTest::newRow("scales too far apart, the smallest") << wide << "0.00000000000000001" << 1 << "0"
                                                        << "0.00000000000000001";
}

void TestHistoryLedger::amountsOfEveryScale()
{
    QFETCH(QStringList, payments);
    QFETCH(QString, text);
    QTemporaryDir dir;
    // A page each: a balance cannot hold the largest and the smallest at once.
    for (int row = 0; row < payments.size(); ++row) {
        const QString &payment = payments.at(row);
        const bool deposit = payment.startsWith(QLatin1Char('+'));
        // Pages are named Page1.cbk onward and dated March 1, 2, 3 and so on, so every row falls
        // in one month; a deposit goes in its column without the "+".
        savePage(dir.filePath(QStringLiteral("Page%1.cbk").arg(row + 1)),
                 pageTexts(QStringLiteral("0"), {{{}, QStringLiteral("3/%1/2026").arg(row + 1), QStringLiteral("row"),
                                                  deposit ? QString() : payment, deposit ? payment.mid(1) : QString(), {}}}));
    }
    const HistoryLedger ledger = readFolder(dir.path());
    // Every payment is read, however far apart the scales.
    QCOMPARE(ledger.transactionCount(), payments.size());

    const HistorySelection selection = ledger.select({text, {}, {}});
    QTEST(selection.transactionCount, "transactions");
    QFETCH(QString, paidOut);
    QFETCH(QString, paidIn);
    QCOMPARE(selection.paidOut, amount(paidOut.toLatin1()));
    QCOMPARE(selection.paidIn, amount(paidIn.toLatin1()));
    // The month's totals add the same rows the same way.
    const QVector<PeriodTotal> months = ledger.totals(selection, TotalsPeriod::Month);
    // One month period when anything is selected, none when the search finds nothing.
    QCOMPARE(months.size(), selection.transactionCount > 0 ? 1 : 0);
    if (!months.isEmpty()) {
        QCOMPARE(months.at(0).paidOut, amount(paidOut.toLatin1()));
        QCOMPARE(months.at(0).paidIn, amount(paidIn.toLatin1()));
    }
}

void TestHistoryLedger::shownPagesOfAPartialPage()
{
    QTemporaryDir dir;
    writeThreePagesWithABreak(dir.path());
    const HistoryLedger ledger = readFolder(dir.path());
    // The dentist rows lie on two pages, and on the first one other rows are left out.
    const QVector<PageTransactions> pages = ledger.shownPages(ledger.select({QStringLiteral("dentist"), {}, {}}));
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0).name, QStringLiteral("Page1.cbk"));
    QCOMPARE(pages.at(0).transactions.size(), 1);
    // Rows left out lie between the balances: none of them is claimed.
    QVERIFY(!pages.at(0).transactions.at(0).balanceShown);
    QVERIFY(!pages.at(0).complete);
    // The second page found is the last one, whose balance ends at 873.58.
    QCOMPARE(pages.at(1).lastBalance, amount("873.58"));

    // The groceries search selects every row of its page, so its balances are shown and the page
    // counts as complete.
    const QVector<PageTransactions> whole = ledger.shownPages(ledger.select({QStringLiteral("groceries"), {}, {}}));
    QCOMPARE(whole.size(), 1);
    QVERIFY(whole.at(0).transactions.at(0).balanceShown);
    QVERIFY(whole.at(0).complete);
}

// The same wiring as FollowedLedger, written out in the test itself.
void TestHistoryLedger::savedFileIsFollowed()
{
    QTemporaryDir dir;
    writeThreePagesWithABreak(dir.path());
    HistoryLedger ledger;
    HistoryLoader loader;
    QObject::connect(&loader, &HistoryLoader::pagesRead, &loader,
                     [&](QVector<FolderPage> pages, int, int) { ledger.addPages(std::move(pages)); });
    QObject::connect(&loader, &HistoryLoader::loaded, &loader,
                     [&](const FolderScan &scan) { ledger.keepOnly(scan.present); });
    QObject::connect(&loader, &HistoryLoader::folderChanged, &loader,
                     [&] { loader.load(dir.path(), ledger.knownPages(), monthFirst()); });
    QSignalSpy loaded(&loader, &HistoryLoader::loaded);
    // The first load has no known pages to pass.
    loader.load(dir.path(), {}, monthFirst());
    // QTRY_COMPARE runs the event loop until loaded has been emitted once.
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(ledger.transactionCount(), 5);

    // Another program saves a new page, then changes one in place.
    savePage(dir.path() + QStringLiteral("/Page4.cbk"),
             pageTexts(QStringLiteral("873.58"), {{{}, QStringLiteral("4/2/2026"), QStringLiteral("Rent"),
                                                   QStringLiteral("700"), {}, {}}}));
    // The new page starts at 873.58, where the last one ended, so the single break is still the
    // old one.
    QTRY_COMPARE_WITH_TIMEOUT(ledger.transactionCount(), 6, 1000);
    QCOMPARE(ledger.page(3).page.name, QStringLiteral("Page4.cbk"));
    QCOMPARE(ledger.chainBreaks().size(), 1);

    QVERIFY(QFile::remove(dir.path() + QStringLiteral("/Page2.cbk")));
    // Page 2 holds one transaction, so removing it takes the count from 6 to 5.
    QTRY_COMPARE_WITH_TIMEOUT(ledger.transactionCount(), 5, 1000);
    // Page 1 ends at 513.58 and page 3 starts at 493.58: still one break, a new one.
    QCOMPARE(ledger.chainBreaks().size(), 1);
    // 493.58 − 513.58 = −20.
    QCOMPARE(ledger.chainBreaks().at(0).difference(), amount("-20"));
}

void TestHistoryLedger::sameSizeRewriteWithItsTimeSetBackIsSeen_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("written in place") << true;
    QTest::newRow("replaced by a rename") << false;
}

void TestHistoryLedger::sameSizeRewriteWithItsTimeSetBackIsSeen()
{
    QFETCH(bool, inPlace);
    QTemporaryDir dir;
    writeThreePagesWithABreak(dir.path());
    const QString page3 = dir.filePath("Page3.cbk");
    // Size and times of the page as first written, to be matched by the rewrite below.
    struct stat original {};
    QCOMPARE(::stat(QFile::encodeName(page3).constData(), &original), 0);

    FollowedLedger followed(dir.path());
    QSignalSpy loaded(&followed.loader, &HistoryLoader::loaded);
    followed.loader.load(dir.path(), {}, monthFirst());
    QTRY_COMPARE(loaded.size(), 1);
    // The ledger has read the page as first written.
    QCOMPARE(firstPayment(followed.ledger, "Page3.cbk"), QString("120.00"));

    // The same page with another amount of the same length, its time set back.
    const PageFileTexts read = PageReader::loadTexts(page3);
    QVERIFY(read.texts);
    QStringList texts = *read.texts;
    // Field numbers count from one here, so the first row's payment text sits at payment − 1.
    const int payment = RegisterGrid::field(1, RegisterGrid::Column::Payment);
    QCOMPARE(texts[payment - 1], QString("120"));
    // "130" has the length of "120", so the rewritten file keeps the size in bytes, checked below.
    texts[payment - 1] = "130";
    const QString rewritten = dir.filePath("rewritten");
    savePage(rewritten, texts);
    QFile file(rewritten);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(qint64(bytes.size()), qint64(original.st_size));
    // Sleeping first makes the change time of the write differ from the original one.
    QTest::qSleep(30); // the change time moves on
    if (inPlace) {
        // pwrite from offset 0 without truncating: same file, same size, every byte overwritten.
        const int fd = ::open(QFile::encodeName(page3).constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), ssize_t(bytes.size()));
        ::close(fd);
    } else {
        // The rename puts a new file under the page's name.
        QCOMPARE(::rename(QFile::encodeName(rewritten).constData(), QFile::encodeName(page3).constData()), 0);
    }
    // UTIME_OMIT keeps the access time; the modification time is set back to the original, so size
    // and modification time both match the first read.
    const timespec times[2] = { { 0, UTIME_OMIT }, original.st_mtim };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(page3).constData(), times, 0), 0);

    // The ledger must still pick up the new amount, within 3000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(firstPayment(followed.ledger, "Page3.cbk"), QString("130.00"), 3000);
    // The rewrite replaced a row; it added none.
    QCOMPARE(followed.ledger.transactionCount(), 5);
}

void TestHistoryLedger::aPipeSwappedInNeverHoldsTheLoader()
{
    QTemporaryDir dir;
    writeThreePagesWithABreak(dir.path());
    // Held by a unique_ptr so it can be destroyed at the end while a load is still running.
    auto followed = std::make_unique<FollowedLedger>(dir.path());
    FlippingPage flipping(dir.path(), QStringLiteral("Page4.cbk"),
                          pageTexts(QStringLiteral("873.58"), {{{}, QStringLiteral("4/2/2026"), QStringLiteral("Rent"),
                                                                QStringLiteral("700"), {}, {}}}));
    QSignalSpy loaded(&followed->loader, &HistoryLoader::loaded);
    // A look and an open a few microseconds apart meet the pipe now and then.
    bool allLoaded = true;
    // The rounds must finish within 20000 ms; releaseReaders of the flipping page is passed with
    // them.
    const bool ended = endsWithin(
        20000,
        [&] {
            // Up to 1000 rounds; the first load whose loaded signal does not come within 30 s
            // stops them.
            for (int round = 1; round <= 1000 && allLoaded; ++round) {
                followed->loader.load(dir.path(), {}, monthFirst());
                // A loaded signal already delivered counts, so the wait only covers the case where
                // it has not come yet.
                allLoaded = loaded.size() == round || loaded.wait(30000);
            }
        },
        [&] { flipping.releaseReaders(); });
    QVERIFY2(ended && allLoaded, "a load waited on the pipe");
    // Destroyed with a load under way.
    followed->loader.load(dir.path(), {}, monthFirst());
    QVERIFY2(endsWithin(10000, [&] { followed.reset(); }, [&] { flipping.releaseReaders(); }),
             "the loader waited for a worker held by the pipe");
}

void TestHistoryLedger::destroyedWhileLoadingReturns()
{
    QTemporaryDir dir;
    const QStringList texts = pageTexts(QStringLiteral("10"), {{{}, QStringLiteral("4/2/2026"),
                                                               QStringLiteral("Rent"), QStringLiteral("1"), {}, {}}});
    // 400 pages, so a load takes long enough to be interrupted.
    for (int i = 0; i < 400; ++i)
        savePage(dir.filePath(QStringLiteral("Page%1.cbk").arg(i)), texts);
    // Round 0 destroys the loader straight after starting it; later rounds wait until at least one
    // batch of pages has arrived.
    for (int round = 0; round < 3; ++round) {
        auto loader = std::make_unique<HistoryLoader>();
        int handedOver = 0;
        QObject::connect(loader.get(), &HistoryLoader::pagesRead, loader.get(),
                         [&](QVector<FolderPage> pages, int, int) { handedOver += int(pages.size()); });
        loader->load(dir.path(), {}, monthFirst());
        if (round > 0) // once with some pages handed over already
            QTRY_VERIFY(handedOver > 0);
        QElapsedTimer timer;
        timer.start();
        // Destroying the loader must wait no longer than kStopWaitMs plus a margin of 2000 ms.
        loader.reset();
        // Not a speed figure: a loader that waited for the whole folder, or
        // for ever, takes far longer than this.
        QVERIFY2(timer.elapsed() < HistoryLoader::kStopWaitMs + 2000, qPrintable(QString::number(timer.elapsed())));
        // Nothing the worker still had is delivered anywhere.
        const int before = handedOver;
        // qWait runs the event loop for 100 ms, so any pagesRead still queued would run and raise
        // the count.
        QTest::qWait(100);
        QCOMPARE(handedOver, before);
    }
}

// Two pages that overlap in time: each page's own balances are true in page
// order only; the chart shows what the folder holds at the end of each day.
void TestHistoryLedger::chartBalanceIsTheDaysTotal()
{
    QTemporaryDir dir;
    savePage(dir.filePath(QStringLiteral("OldPage1.cbk")),
             pageTexts(QStringLiteral("100"), {{{}, QStringLiteral("3/1/2026"), QStringLiteral("a"), QStringLiteral("10"), {}, {}},
                                               {{}, QStringLiteral("3/20/2026"), QStringLiteral("b"), QStringLiteral("10"), {}, {}}}));
    savePage(dir.filePath(QStringLiteral("OldPage2.cbk")),
             pageTexts(QStringLiteral("80"), {{{}, QStringLiteral("3/10/2026"), QStringLiteral("c"), QStringLiteral("5"), {}, {}},
                                              {{}, QStringLiteral("3/10/2026"), QStringLiteral("d"), QStringLiteral("5"), {}, {}},
                                              {{}, QStringLiteral("3/25/2026"), QStringLiteral("e"), {}, QStringLiteral("700"), {}}}));
    const HistoryLedger ledger = readFolder(dir.path());
    // With both pages in time order, OldPage1 opens at 100 and spends 10 on 3/1, giving 90; on
    // 3/10 the two rows of 5 take it to 80, and both points show the day's end value, 80, not 85
    // and then 80; 3/20 gives 70 and the deposit on 3/25 gives 770.
    const BalanceChartData data = chartDataOf(ledger, ledger.select({}), {});
    QVector<QPair<QDate, double>> points;
    for (const BalanceChartPoint &point : data.points)
        points.append({point.date, point.balance});
    const QVector<QPair<QDate, double>> expected {{QDate(2026, 3, 1), 90},  {QDate(2026, 3, 10), 80},
                                                  {QDate(2026, 3, 10), 80}, {QDate(2026, 3, 20), 70},
                                                  {QDate(2026, 3, 25), 770}};
    QCOMPARE(points, expected);
}

void TestHistoryLedger::oneWatchWhateverThePages()
{
    // A watch per page would run into the system's limit on a big folder,
    // and pages past it would change unseen.
    QTemporaryDir dir;
    // 40 pages in one folder, one row each.
    for (int page = 1; page <= 40; ++page)
        savePage(dir.filePath(QStringLiteral("Page%1.cbk").arg(page)),
                 pageTexts(QStringLiteral("100"), {{{}, QStringLiteral("3/1/2026"), QStringLiteral("a"), QStringLiteral("10"), {}, {}}}));
    // Watches held before the folder is followed, so that other watches of the process are left
    // out of the count.
    const int before = inotifyWatches();
    {
        FollowedLedger followed(dir.path());
        QSignalSpy loaded(&followed.loader, &HistoryLoader::loaded);
        followed.loader.load(dir.path(), {}, monthFirst());
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(followed.ledger.pageCount(), 40);
        // Forty pages add exactly one watch.
        QCOMPARE(inotifyWatches() - before, 1);
    }
    // Destroying the followed ledger gives its watch back.
    QCOMPARE(inotifyWatches(), before);
}

QUILLANE_TEST_MAIN(TestHistoryLedger)
#include "tst_historyledger.moc"
