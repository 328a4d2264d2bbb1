/*
 * Builds register pages for the page tests. pageTexts lays test rows into the grid's list of field
 * texts and fills in running balances, and savePage writes such a list through NamedFieldFile. The
 * write* helpers combine these two to lay out folders of chained, broken or yearless pages.
 * FlippingPage keeps one page name switching between a hard link to a saved page and a named pipe,
 * on a thread of its own. endsWithin runs work beside a watchdog that keeps calling a release
 * function once a deadline has passed. The helpers report failures through QVERIFY and QCOMPARE,
 * which mark the running test as failed and return from the helper.
 */
#include "TestPages.h"

#include "common/AmountReading.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterGrid.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane::test {
namespace {

using Column = RegisterGrid::Column;

Decimal amount(const QString &text)
{
    return readAmount(text).value;
}

} // namespace

QStringList pageTexts(const QString &startingBalance, const QVector<TestRow> &rows)
{
    QStringList texts;
    // One empty text per field, so every field that no row sets is saved empty.
    for (int i = 0; i < RegisterGrid::kFieldCount; ++i)
        texts.append(QString());
    const auto set = [&](int row, Column column, const QString &text) {
        // Field numbers start at 1, hence the -1 to index the list.
        texts[RegisterGrid::field(row, column) - 1] = text;
    };
    // The starting balance has its own field and also seeds the running total.
    texts[RegisterGrid::kStartingBalanceField - 1] = startingBalance;
    Decimal running = amount(startingBalance);
    for (int i = 0; i < rows.size(); ++i) {
        const TestRow &row = rows.at(i);
        const int number = i + 1;
        set(number, Column::CheckNo, row.checkNumber);
        set(number, Column::Date, row.date);
        set(number, Column::Description, row.description);
        set(number, Column::Payment, row.payment);
        set(number, Column::Deposit, row.deposit);
        // A row with neither a payment nor a deposit is a note. It leaves its sign and balance
        // fields empty and the running total unchanged.
        if (row.payment.isEmpty() && row.deposit.isEmpty())
            continue;
        // The deposit is added and the payment taken off. For example, 1000.00 with a payment of
        // 86.42 gives 913.58, then a deposit of 1,250.00 gives 2163.58.
        running = *running.plus(amount(row.deposit))->minus(amount(row.payment));
        set(number, Column::Sign, row.deposit.isEmpty() ? QStringLiteral("-") : QStringLiteral("+"));
        set(number, Column::Balance, row.keepBalance || !row.balance.isEmpty() ? row.balance : running.toString());
    }
    return texts;
}

void savePage(const QString &filePath, const QStringList &texts)
{
    NamedFieldSet set;
    // Key names and texts are paired by position, so texts needs at least as many entries as there
    // are keys. pageTexts gives kFieldCount.
    const QStringList keys = RegisterGrid::keyNames();
    for (int i = 0; i < keys.size(); ++i)
        set.write(keys.at(i), texts.at(i));
    const FieldFileSaveResult saved = NamedFieldFile::save(set, filePath);
    QVERIFY2(saved.ok(), qPrintable(saved.errorText()));
}

TestFolder writeChainedPages(const QString &folder)
{
    TestFolder result;
    result.firstStartingBalance = QStringLiteral("1000.00");
    const QVector<TestRow> first {
        {QStringLiteral("101"), QStringLiteral("3/1/2026"), QStringLiteral("Grocer, \"Fresh\" & Co; Main St <2>"),
         QStringLiteral("86.42"), {}, {}},
        {{}, QStringLiteral("3/2/2026"), QStringLiteral("Café Zoë — 東京 Москва"), {}, QStringLiteral("1,250.00"), {}},
        {{}, QStringLiteral("3/3/2026"), QStringLiteral("remember: call the bank"), {}, {}, {}},
        {QStringLiteral("102"), QString(), QStringLiteral("Rent"), QStringLiteral("$500"), {}, {}},
        {QStringLiteral("103"), QStringLiteral("2026-03-09"), QStringLiteral("Line one"), QStringLiteral("0.05"), {},
         {}},
    };
    QVector<TestRow> full;
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        // The day is 9 plus half the row number, capped at 31. For example, row 1 is 3/9/2026 and
        // row 10 is 3/14/2026.
        const QString date = QStringLiteral("3/%1/2026").arg(qMin(9 + row / 2, 31));
        // Every third row is a deposit without a check number. The others are payments with check
        // number 200 + row. For example, row 3 deposits 21.10 and row 4 pays 4.33 with check 204.
        if (row % 3 == 0)
            full.append({{}, date, QStringLiteral("Pay %1").arg(row), {}, QStringLiteral("%1.10").arg(row * 7), {}});
        else
            full.append({QString::number(200 + row), date, QStringLiteral("Shop %1 ; ok").arg(row),
                         QStringLiteral("%1.33").arg(row), {}, {}});
    }
    const QStringList firstTexts = pageTexts(result.firstStartingBalance, first);
    // The fifth row is the first page's last one, so its balance becomes the full page's starting
    // balance, and the pages chain.
    const QString firstLast = firstTexts.at(RegisterGrid::field(5, Column::Balance) - 1);
    const QStringList fullTexts = pageTexts(firstLast, full);
    const QString fullLast = fullTexts.at(RegisterGrid::kLastBalanceField - 1);
    // The empty page starts at the full page's last balance and has no rows.
    const QStringList emptyTexts = pageTexts(fullLast, {});

    // OldPage2 is written before OldPage1, so the order of writing does not match the order in
    // pageNames.
    savePage(QDir(folder).filePath(QStringLiteral("OldPage2.cbk")), fullTexts);
    savePage(QDir(folder).filePath(QStringLiteral("OldPage1.cbk")), firstTexts);
    savePage(QDir(folder).filePath(QStringLiteral("Empty.cbk")), emptyTexts);
    result.pageNames = QStringList {QStringLiteral("OldPage1.cbk"), QStringLiteral("OldPage2.cbk"),
                                    QStringLiteral("Empty.cbk")};
    // Four of the first page's five rows carry an amount (the "remember" note has none), plus
    // every row of the full page.
    result.transactionCount = 4 + RegisterGrid::kRowCount;
    result.finalBalance = amount(fullLast).toString(2);
    // Total change is the last balance minus the first starting balance, to two decimals.
    result.totalChange = amount(fullLast).minus(amount(result.firstStartingBalance))->toString(2);
    return result;
}

// Three pages: the second starts 20.00 above where the first ends.
void writeThreePagesWithABreak(const QString &folder)
{
    savePage(folder + QStringLiteral("/Page1.cbk"),
             pageTexts(QStringLiteral("100"), {{QStringLiteral("101"), QStringLiteral("1/5/2026"), QStringLiteral("Dentist"),
                                                QStringLiteral("86.42"), {}, {}},
                                               {{}, QStringLiteral("1/20/2026"), QStringLiteral("Pay"), {},
                                                QStringLiteral("500"), {}}}));
    savePage(folder + QStringLiteral("/Page2.cbk"),
             pageTexts(QStringLiteral("533.58"), {{QStringLiteral("102"), QStringLiteral("2/3/2026"),
                                                   QStringLiteral("Groceries"), QStringLiteral("40"), {}, {}}}));
    savePage(folder + QStringLiteral("/Page3.cbk"),
             pageTexts(QStringLiteral("493.58"), {{{}, QStringLiteral("3/9/2026"), QStringLiteral("dentist again"),
                                                   QStringLiteral("120"), {}, {}},
                                                  {{}, QStringLiteral("3/30/2026"), QStringLiteral("Pay"), {},
                                                   QStringLiteral("500"), {}}}));
}

void writeYearEndPage(const QString &folder, int year)
{
    const QString end = QStringLiteral("/%1").arg(year);
    savePage(folder + QStringLiteral("/Page1.cbk"),
             pageTexts(QStringLiteral("100"), {{{}, QStringLiteral("12/20") + end, QStringLiteral("Gas"), QStringLiteral("1"), {}, {}},
                                               {{}, QStringLiteral("12/27") + end, QStringLiteral("Toys"), QStringLiteral("1"), {}, {}}}));
}

void writeSummerPage(const QString &folder)
{
    savePage(folder + QStringLiteral("/Page2.cbk"),
             pageTexts(QStringLiteral("500"), {{{}, QStringLiteral("8/10/2026"), QStringLiteral("Ice"), QStringLiteral("1"), {}, {}}}));
}

void writeYearlessPage(const QString &folder, const QString &startingBalance)
{
    savePage(folder + QStringLiteral("/Page3.cbk"),
             pageTexts(startingBalance, {{{}, QStringLiteral("12/28"), QStringLiteral("Party"), QStringLiteral("1"), {}, {}},
                                         {{}, QStringLiteral("1/3"), QStringLiteral("Bus"), QStringLiteral("1"), {}, {}}}));
}

QString problemTexts(const QVector<PageProblem> &problems)
{
    QStringList texts;
    for (const PageProblem &problem : problems)
        texts.append(problem.text());
    return texts.join(QLatin1Char('\n'));
}

QVector<QDate> datesOf(const PageTransactions &page)
{
    QVector<QDate> dates;
    for (const RegisterTransaction &transaction : page.transactions)
        dates.append(transaction.date);
    return dates;
}

PageReader::Options monthFirst()
{
    PageReader::Options options;
    options.dateOrder = DateOrder::MonthFirst;
    options.locale = QLocale(QStringLiteral("en_US"));
    return options;
}

QString writeBrokenChainPage(const QString &folder)
{
    // Dated after every chained page, so it comes last.
    const QString name = QStringLiteral("CurrentPage.cbk");
    // A starting balance of 9999.99 does not match where the chained pages end, which breaks the
    // chain.
    savePage(QDir(folder).filePath(name),
             pageTexts(QStringLiteral("9999.99"), {{QStringLiteral("301"), QStringLiteral("4/2/2026"),
                                                    QStringLiteral("After the break"), QStringLiteral("9.99"), {}, {}}}));
    return name;
}

FlippingPage::FlippingPage(const QString &folder, const QString &name, const QStringList &texts)
    : m_path(QDir(folder).filePath(name))
    , m_store(QDir(folder).filePath(QStringLiteral(".flipping")))
{
    // The real page and the pipe live in a hidden folder beside the name, so only the flipped name
    // changes.
    QVERIFY(QDir().mkpath(m_store));
    savePage(m_store + QStringLiteral("/page"), texts);
    // The FIFO is made with owner read and write only, and it must be newly created for the test
    // to go on.
    QCOMPARE(::mkfifo(QFile::encodeName(m_store + QStringLiteral("/pipe")).constData(), 0600), 0);
    const QByteArray page = QFile::encodeName(m_store + QStringLiteral("/page"));
    const QByteArray pipe = QFile::encodeName(m_store + QStringLiteral("/pipe"));
    const QByteArray next = QFile::encodeName(m_store + QStringLiteral("/next"));
    const QByteArray target = QFile::encodeName(m_path);
    // The name is linked to the page before the thread starts, so it exists as a page from the
    // start.
    QCOMPARE(::link(page.constData(), target.constData()), 0);
    // The thread holds its own copies of the encoded paths and shares only m_stop. Once stopped,
    // it relinks the name to the page, so the name ends as a page file.
    m_flipper = std::thread([this, page, pipe, next, target] {
        bool toPipe = true;
        while (!m_stop) {
            // A new link renamed over the name: it is always there, as one or the other.
            ::unlink(next.constData());
            // Link to a spare name, then rename over the target: the rename swaps the name in one
            // step. If the link fails, that round leaves the name as it was, but the next kind is
            // still taken.
            if (::link((toPipe ? pipe : page).constData(), next.constData()) == 0)
                ::rename(next.constData(), target.constData());
            toPipe = !toPipe;
        }
        ::unlink(next.constData());
        ::link(page.constData(), next.constData());
        ::rename(next.constData(), target.constData());
    });
}

FlippingPage::~FlippingPage()
{
    // Joining first means the name stops flipping before readers already stuck on the pipe are
    // released.
    stop();
    releaseReaders();
}

void FlippingPage::stop()
{
    m_stop = true;
    if (m_flipper.joinable())
        m_flipper.join();
}

void FlippingPage::releaseReaders()
{
    const QByteArray pipe = QFile::encodeName(m_store + QStringLiteral("/pipe"));
    // A non-blocking write-only open of a FIFO fails when no reader has it open. It succeeds when
    // a reader is blocked opening it, and that lets the reader's open return. Closing at once lets
    // that reader see end of file. Repeating about a hundred times, 1 ms apart, catches readers
    // that arrive a little later.
    for (int i = 0; i < 100; ++i) {
        const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        QThread::msleep(1);
    }
}

bool endsWithin(int timeoutMs, const std::function<void()> &work, const std::function<void()> &release)
{
    // Both flags live on this stack, and the watchdog is joined before return, so they outlive
    // every use.
    std::atomic_bool done {false};
    std::atomic_bool late {false};
    std::thread watchdog([&] {
        QDeadlineTimer deadline(timeoutMs);
        // Polls every 5 ms until the work ends or the deadline passes.
        while (!done && !deadline.hasExpired())
            QThread::msleep(5);
        // Past the deadline, marks the run late and calls release every 5 ms until the work ends.
        // A run counts as late only if the watchdog saw the deadline pass first.
        while (!done) {
            late = true;
            release();
            QThread::msleep(5);
        }
    });
    work();
    done = true;
    watchdog.join();
    return !late;
}

} // namespace quillane::test
