// The history window over a folder of 1,000 and of 10,000 register pages
// (31,000 and 310,000 transactions): how soon the first rows show, how long
// the whole folder takes and how long the window's thread is kept busy at
// most while it comes in, how long one search keystroke takes with its sums
// and chart (the models alone, then the real window from the key to the
// painted result), and what the ledger holds in memory per transaction;
// beside `hledger -f FILE reg` printing the same register in the same run.

#include "support/BenchPages.h"
#include "common/Decimal.h"
#include "pages/FolderPages.h"
#include "history/HistoryChartData.h"
#include "history/HistoryLedger.h"
#include "history/HistoryTableModel.h"
#include "history/HistoryWindow.h"
#include "fieldfile/RegisterGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>
#include <time.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using namespace quillane;
using bench::median;

namespace {

constexpr int kSizes[] = {1000, 10000}; // pages
constexpr int kKeystrokeRounds = 11; // milliseconds each, and the noisiest figure
constexpr int kWindowRounds = 3; // each keystroke typed this often in the window, per tab
constexpr int kDaysPer1000Pages = 3 * 365; // 1,000 pages span about three years
constexpr int kVisibleRows = 40; // what a window's table shows at once
const QDate kFirstDay(2021, 1, 4);
using Column = RegisterGrid::Column;

// What a household's register holds: short and long descriptions, some with
// a check, a few deposits.
struct Payee {
    const char *description;
    int minCents;
    int maxCents;
    bool deposit;
    bool byCheck;
};

const Payee kPayees[] = {
    {"Groceries", 1200, 18000, false, false},
    {"Dentist - Dr. Okafor, cleaning and x-rays", 8642, 8642, false, true},
    {"Denny's", 1500, 6000, false, false},
    {"Shell gas station #4471", 2500, 7500, false, false},
    {"Rent, apartment 3B Maple Court (March-December lease)", 125000, 125000, false, true},
    {"Paycheck", 210000, 240000, true, false},
    {"City Power & Light - electric bill", 6000, 21000, false, true},
    {"Pharmacy", 500, 9000, false, false},
    {"Transfer from savings", 20000, 100000, true, false},
    {"Car insurance, six months (policy 88-1204-7)", 48000, 52000, false, true},
    {"Coffee", 300, 900, false, false},
    {"Hardware store: paint, brushes, tape", 1800, 14000, false, false},
    {"Birthday gift for Dena", 2500, 8000, false, false},
    {"Veterinarian (Rex, shots)", 6000, 22000, false, true},
    {"Water & sewer", 3000, 9000, false, true},
    {"Cash withdrawal", 2000, 20000, false, false},
    {"Tuition, spring term - Westfield Community College", 90000, 180000, false, true},
    {"Refund from Dell", 1999, 34999, true, false},
    {"Library", 100, 2000, false, false},
    {"Internet & phone", 7999, 11999, false, true},
    {"Dinner with the Delgados", 4000, 16000, false, false},
    {"Accident report fee", 1500, 1500, false, true},
};

// How big one run is: the more pages, the fewer rounds.
struct Size {
    int pages = 0;
    int transactions() const { return pages * RegisterGrid::kRowCount; }
    int days() const { return int(qint64(kDaysPer1000Pages) * pages / 1000); }
    int rounds() const { return pages > 1000 ? 3 : 5; }
    int hledgerRounds() const { return pages > 1000 ? 1 : 3; }
};

bool writePages(const QString &folder, const Size &size)
{
    std::mt19937 random(20261214);
    Decimal balance = Decimal::fromUnits(500000, 2);
    int checkNumber = 3101;
    for (int page = 0; page < size.pages; ++page) {
        bench::PageTexts texts(balance);
        for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
            const Payee &payee = kPayees[random() % std::size(kPayees)];
            const int cents = payee.minCents + int(random() % unsigned(payee.maxCents - payee.minCents + 1));
            const Decimal amount = Decimal::fromUnits(cents, 2);
            // Every transaction of the folder in date order, spread over the span.
            const qint64 sequence = qint64(page) * RegisterGrid::kRowCount + row - 1;
            const QDate date = kFirstDay.addDays(sequence * size.days() / size.transactions());
            texts.set(row, Column::CheckNo, payee.byCheck ? QString::number(checkNumber++) : QString());
            texts.set(row, Column::Date, date.toString(QStringLiteral("M/d/yyyy")));
            texts.set(row, Column::Description, QString::fromUtf8(payee.description));
            texts.set(row, payee.deposit ? Column::Deposit : Column::Payment, amount.toString(2));
            texts.set(row, Column::Sign, payee.deposit ? QStringLiteral("+") : QStringLiteral("-"));
            balance = *(payee.deposit ? balance.plus(amount) : balance.minus(amount));
            texts.set(row, Column::Balance, balance.toString(2));
        }
        if (!texts.save(folder, page + 1))
            return false;
    }
    return true;
}

PageReader::Options readingOptions()
{
    PageReader::Options options;
    options.dateOrder = DateOrder::MonthFirst;
    return options;
}

double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// This thread's own time on a processor: what the wall clock shows less the
// time other programs held the processors (the machine may be shared).
double threadCpuMs()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double best(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// What the table shows of its first rows, as a view would ask for it.
void readVisibleRows(const HistoryTableModel &model)
{
    const int rows = std::min(model.rowCount(), kVisibleRows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column), Qt::DisplayRole);
}

// The window's reading of a folder: the batches into the ledger as the
// window merges them, the table told. Returns when the first rows showed and
// when the whole folder was in.
struct Loading {
    double firstRowsMs = -1;
    double wholeMs = 0;
    int firstBatchPages = 0;
};

Loading load(const QString &folder, HistoryLedger &ledger, HistoryTableModel &model)
{
    Loading loading;
    QElapsedTimer timer;
    timer.start();
    QVector<FolderPage> waiting;
    const auto merge = [&] {
        const int count = int(waiting.size());
        model.ledgerChanged([&] { ledger.addPages(std::exchange(waiting, {})); });
        if (loading.firstRowsMs < 0 && model.rowCount() > 0) {
            readVisibleRows(model);
            loading.firstRowsMs = milliseconds(timer);
            loading.firstBatchPages = count;
        }
    };
    FolderPages::scan(folder, ledger.knownPages(), readingOptions(), [&](QVector<FolderPage> pages, int, int) {
        waiting.append(std::move(pages));
        if (mergeNow(waiting.size(), ledger.pageCount()))
            merge();
        return true;
    });
    if (!waiting.isEmpty())
        merge();
    loading.wholeMs = milliseconds(timer);
    return loading;
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One search step as the window does it on a keystroke: the table's rows,
// then the monthly sums and the chart of what is shown.
struct Keystroke {
    QString label;
    HistoryFilter filter;
};

QVector<Keystroke> typedSearches()
{
    QVector<Keystroke> steps;
    const auto type = [&](const QString &word) {
        for (int length = 1; length <= word.size(); ++length) {
            const QString text = word.left(length);
            steps.append({QStringLiteral("\"%1\"").arg(text), {text, {}, {}}});
        }
    };
    type(QStringLiteral("dentist"));
    type(QStringLiteral("86.42"));
    const QDate from = kFirstDay.addYears(1);
    const QDate to = from.addMonths(3).addDays(-1);
    const QString range = QStringLiteral("%1..%2").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    steps.append({QStringLiteral("range ") + range, {QString(), from, to}});
    steps.append({QStringLiteral("\"groceries\" in range"), {QStringLiteral("groceries"), from, to}});
    steps.append({QStringLiteral("cleared (every row)"), {}});
    return steps;
}

// Each round's time for the whole keystroke and for its parts.
struct KeystrokeTiming {
    std::vector<double> totalMs;
    std::vector<double> tableMs;
    std::vector<double> sumsMs;
    std::vector<double> chartMs;
    int rows = 0;
};

void runKeystroke(const HistoryLedger &ledger, HistoryTableModel &model, const HistoryFilter &filter,
                  KeystrokeTiming &timing)
{
    QElapsedTimer timer;
    timer.start();
    model.setFilter(filter);
    const double table = milliseconds(timer);
    const QVector<PeriodTotal> months = ledger.totals(model.selection(), TotalsPeriod::Month);
    const double sums = milliseconds(timer);
    const BalanceChartData chart = chartDataOf(ledger, model.selection(), months);
    const double total = milliseconds(timer);
    timing.tableMs.push_back(table);
    timing.sumsMs.push_back(sums - table);
    timing.chartMs.push_back(total - sums);
    timing.totalMs.push_back(total);
    timing.rows = model.rowCount();
}

struct Peer {
    double seconds = -1;
    long peakKiB = -1;
};

// hledger printing the register of our journal, and the most memory it took.
Peer hledgerRegister(const QStringList &arguments, int rounds)
{
    const double seconds = bench::timeHledger(arguments, rounds);
    struct rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage); // the largest child so far
    return {seconds, usage.ru_maxrss};
}

void printRatio(double oursMs, const Peer &peer)
{
    if (peer.seconds > 0)
        std::printf("  = %.3f x hledger", oursMs / (peer.seconds * 1000));
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

// What one size's run found, for the table at the end.
struct Figures {
    int pages = 0;
    double hledgerRegMs = -1;
    double firstRowsMs = 0;
    double wholeMs = 0;
    double bytesPerTransaction = 0;
    double modelMedianMs = 0;
    double modelWorstMs = 0;
    double windowLoadMs = 0;
    double longestBlockMs = 0;
    double longestBlockCpuMs = 0;
    double savedBlockMs = 0;
    double savedBlockCpuMs = 0;
    double sortBlockMs = 0;
    double sortBlockCpuMs = 0;
    double windowMedianMs[3] = {};
    double windowWorstMs[3] = {};
    double windowMedianCpuMs[3] = {};
    double windowWorstCpuMs[3] = {};
};

// 1. From the start of the scan until the first rows are in the table, and
// until the whole folder is.
bool measureLoading(const QString &folder, const Size &size, const Peer &register_, Figures &figures)
{
    std::vector<double> firstRows;
    std::vector<double> whole;
    int firstBatchPages = 0;
    for (int round = 0; round < size.rounds(); ++round) {
        HistoryLedger ledger;
        HistoryTableModel model(ledger);
        const Loading loading = load(folder, ledger, model);
        if (ledger.transactionCount() != size.transactions()) {
            std::fprintf(stderr, "read %d transactions, not %d\n", ledger.transactionCount(), size.transactions());
            return false;
        }
        firstRows.push_back(loading.firstRowsMs);
        whole.push_back(loading.wholeMs);
        firstBatchPages = loading.firstBatchPages;
    }
    figures.firstRowsMs = median(firstRows);
    figures.wholeMs = median(whole);
    std::printf("first rows shown (scan start to first batch in ledger and table, %d rows read): best %.1f ms, "
                "median %.1f ms, first batch %d pages (goal <= 200 ms: %s)",
                kVisibleRows, best(firstRows), median(firstRows), firstBatchPages, verdict(median(firstRows) <= 200));
    printRatio(median(firstRows), register_);
    std::printf("\nwhole folder in ledger and table (batches merged as the window merges them): best %.1f ms, median %.1f ms", best(whole),
                median(whole));
    printRatio(median(whole), register_);
    std::printf("\n");
    return true;
}

// 3. What the ledger and its table hold beyond the empty state.
void measureMemory(const QString &folder, const Size &size, const Peer &register_, Figures &figures)
{
    const size_t empty = heapInUse();
    {
        HistoryLedger loaded;
        HistoryTableModel model(loaded);
        load(folder, loaded, model);
        const size_t held = heapInUse() - empty;
        figures.bytesPerTransaction = double(held) / size.transactions();
        std::printf("memory held by ledger and table (mallinfo2): %.1f MiB, %.0f bytes per transaction "
                    "(goal <= 300: %s; a RegisterTransaction itself is %zu bytes)",
                    held / 1048576.0, figures.bytesPerTransaction, verdict(figures.bytesPerTransaction <= 300),
                    sizeof(RegisterTransaction));
    }
    if (register_.peakKiB > 0)
        std::printf("; hledger reg peaks at %ld bytes per transaction (whole process, RSS)",
                    register_.peakKiB * 1024 / size.transactions());
    std::printf("\n");
}

// 2. Each keystroke of a search over every transaction, the models alone.
// Each round starts with nothing remembered of the searches before, as after
// the folder changed.
void measureKeystrokes(HistoryLedger &ledger, HistoryTableModel &model, const Size &size, const Peer &search,
                       Figures &figures)
{
    const QVector<Keystroke> steps = typedSearches();
    QVector<KeystrokeTiming> timings(steps.size());
    for (int round = 0; round < kKeystrokeRounds; ++round) {
        model.ledgerChanged([&] { ledger.addPages({}); });
        for (int i = 0; i < steps.size(); ++i)
            runKeystroke(ledger, model, steps.at(i).filter, timings[i]);
    }
    std::vector<double> medians;
    int worst = 0;
    for (int i = 0; i < steps.size(); ++i) {
        const KeystrokeTiming &timing = timings.at(i);
        medians.push_back(median(timing.totalMs));
        if (medians.back() > medians[size_t(worst)])
            worst = i;
        std::printf("  keystroke %-34s %6d rows: median %6.2f ms, best %6.2f ms (table %5.2f, sums %5.2f, chart %5.2f ms)\n",
                    qPrintable(steps.at(i).label), timing.rows, medians.back(), best(timing.totalMs),
                    median(timing.tableMs), median(timing.sumsMs), median(timing.chartMs));
    }
    figures.modelMedianMs = median(medians);
    figures.modelWorstMs = medians[size_t(worst)];
    std::printf("search keystroke (table, monthly sums, chart) at %d transactions, median of %d rounds each: "
                "median %.2f ms, worst %.2f ms (%s) (goal <= 16 ms: %s)",
                size.transactions(), kKeystrokeRounds, figures.modelMedianMs, figures.modelWorstMs,
                qPrintable(steps.at(worst).label), verdict(figures.modelWorstMs <= 16));
    if (search.seconds > 0) {
        printRatio(figures.modelWorstMs, search);
        std::printf(" reading and searching (reg desc:dentist)");
    }
    std::printf("\n");
}

// Times every event the window's thread handles, outermost only: the
// longest is the longest the window could not answer.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth++ > 0 || !m_timing) {
            const bool done = QApplication::notify(receiver, event);
            --m_depth;
            return done;
        }
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        const int type = event->type();
        const QByteArray receiverClass = receiver->metaObject()->className();
        const bool done = QApplication::notify(receiver, event);
        m_longestCpuMs = std::max(m_longestCpuMs, threadCpuMs() - cpuStart);
        if (milliseconds(timer) > m_longestMs) {
            m_longestMs = milliseconds(timer);
            m_longestWhat = QStringLiteral("event %1 to %2").arg(type).arg(QString::fromLatin1(receiverClass));
        }
        --m_depth;
        return done;
    }
    void startTiming()
    {
        m_timing = true;
        m_longestMs = 0;
        m_longestCpuMs = 0;
    }
    double stopTiming()
    {
        m_timing = false;
        return m_longestMs;
    }
    QString longestWhat() const { return m_longestWhat; }
    double longestCpuMs() const { return m_longestCpuMs; }

private:
    QString m_longestWhat;
    int m_depth = 0;
    bool m_timing = false;
    double m_longestMs = 0;
    double m_longestCpuMs = 0;
};

// One key typed into the window's search, until what it changed is painted.
struct KeyTime {
    double wallMs = 0;
    double cpuMs = 0;
};

KeyTime typeKey(QLineEdit *search, int key, Qt::KeyboardModifiers modifiers = {})
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    QTest::keyClick(search, Qt::Key(key), modifiers);
    QCoreApplication::sendPostedEvents(); // the views' repaint
    QCoreApplication::processEvents();
    return {milliseconds(timer), threadCpuMs() - cpuStart};
}

// 4. The real window: the folder opened and read while its thread is timed,
// then words typed into its search with each tab in front, each key from
// the press to the painted result.
void measureWindow(TimedApplication &app, const QString &folder, Figures &figures)
{
    HistoryWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("window: not shown\n");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    app.startTiming();
    QElapsedTimer opening;
    opening.start();
    window.openFolder(folder);
    double longest = milliseconds(opening);
    while (window.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    figures.windowLoadMs = milliseconds(timer);
    figures.longestBlockMs = std::max(longest, app.stopTiming());
    figures.longestBlockCpuMs = app.longestCpuMs();
    std::printf("window: folder read in %.0f ms, its thread busy at most %.1f ms at a time (%s; opening %.1f ms), "
                "%.1f ms of its own processor time (goal <= 16 ms: %s)\n",
                figures.windowLoadMs, figures.longestBlockMs, qPrintable(app.longestWhat()), longest,
                figures.longestBlockCpuMs, verdict(figures.longestBlockMs <= 16));

    // One thing done to the window, timed until the window says the folder
    // is shown again: the wall clock, and the longest hold of its thread.
    QSignalSpy shown(&window, &HistoryWindow::folderRead);
    const auto untilShown = [&](const char *what, int timeoutMs, const std::function<void()> &action, double &blockMs,
                                double &blockCpuMs) {
        shown.clear();
        timer.restart();
        app.startTiming();
        action();
        while (shown.isEmpty() && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
        blockMs = app.stopTiming();
        blockCpuMs = app.longestCpuMs();
        std::printf("window: %s, shown %.0f ms after (%s), its thread busy at most %.1f ms at a time (%s), "
                    "%.1f ms of its own processor time (goal <= 16 ms: %s)\n",
                    what, milliseconds(timer), shown.isEmpty() ? "not seen" : "seen", blockMs,
                    qPrintable(app.longestWhat()), blockCpuMs, verdict(blockMs <= 16));
    };

    // One page saved from outside (a new file renamed over it): the window
    // reads that page again and shows the folder with it.
    const QString saved = QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.cbk")}).first());
    QFile::remove(saved + QStringLiteral(".new"));
    QFile::copy(saved, saved + QStringLiteral(".new"));
    untilShown("one page saved from outside", 20000, [&] {
        std::rename(QFile::encodeName(saved + QStringLiteral(".new")).constData(), QFile::encodeName(saved).constData());
    }, figures.savedBlockMs, figures.savedBlockCpuMs);

    // A click on the Description header: the rows sorted by text.
    QHeaderView *header = window.historyTable->horizontalHeader();
    untilShown("sorted by description after a click on its header", 60000, [&] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(HistoryTableModel::Description) + 5, header->height() / 2));
    }, figures.sortBlockMs, figures.sortBlockCpuMs);
    // Back to the pages' own order for the keystrokes.
    window.historyTable->sortByColumn(-1, Qt::AscendingOrder);
    QCoreApplication::processEvents();

    QLineEdit *search = window.historySearch;
    search->setFocus();
    const char *const tabs[] = {"transactions", "monthly totals", "chart"};
    const QStringList words = {QStringLiteral("dentist"), QStringLiteral("pharmacy"), QStringLiteral("veterinarian")};
    const QStringList amounts = {QStringLiteral("86.42"), QStringLiteral("1250"), QStringLiteral("20.00")};
    for (int tab = 0; tab < 3; ++tab) {
        window.historyTabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        std::vector<KeyTime> keys;
        for (int round = 0; round < kWindowRounds; ++round) {
            const QString word = words.at((round + tab) % words.size());
            for (QChar letter : word)
                keys.push_back(typeKey(search, letter.toUpper().unicode()));
            for (qsizetype i = 0; i < word.size(); ++i)
                keys.push_back(typeKey(search, Qt::Key_Backspace));
            for (QChar digit : amounts.at(round % amounts.size()))
                keys.push_back(typeKey(search, digit.unicode()));
            typeKey(search, Qt::Key_A, Qt::ControlModifier); // selects: nothing to search
            keys.push_back(typeKey(search, Qt::Key_Backspace));
        }
        std::vector<double> wall;
        std::vector<double> cpu;
        for (const KeyTime &key : keys) {
            wall.push_back(key.wallMs);
            cpu.push_back(key.cpuMs);
        }
        figures.windowMedianMs[tab] = median(wall);
        figures.windowWorstMs[tab] = *std::max_element(wall.begin(), wall.end());
        figures.windowMedianCpuMs[tab] = median(cpu);
        figures.windowWorstCpuMs[tab] = *std::max_element(cpu.begin(), cpu.end());
        std::printf("window keystroke, %s in front (%zu keys: words, backspaces, amounts, cleared): median %.2f ms, "
                    "worst %.2f ms; its own processor time median %.2f ms, worst %.2f ms "
                    "(goal median <= 16, worst <= 33 ms: %s)\n",
                    tabs[tab], keys.size(), figures.windowMedianMs[tab], figures.windowWorstMs[tab],
                    figures.windowMedianCpuMs[tab], figures.windowWorstCpuMs[tab],
                    verdict(figures.windowMedianMs[tab] <= 16 && figures.windowWorstMs[tab] <= 33));
    }
}

bool runSize(TimedApplication &app, const Size &size, bool withHledger, bool windowOnly, Figures &figures)
{
    figures.pages = size.pages;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages"));
    QDir().mkpath(folder);
    if (!writePages(folder, size)) {
        std::fprintf(stderr, "could not write the pages\n");
        return false;
    }
    const QString journal = dir.filePath(QStringLiteral("pages.journal"));
    const QString exportError = bench::exportFolder(folder, ExportFormat::Journal, journal);
    if (!exportError.isEmpty()) {
        std::fprintf(stderr, "could not write the journal: %s\n", qPrintable(exportError));
        return false;
    }
    std::printf("\n== %d pages, %d transactions, dates %s..%s; %d rounds (page files in the disk cache)\n", size.pages,
                size.transactions(), qPrintable(kFirstDay.toString(Qt::ISODate)),
                qPrintable(kFirstDay.addDays(size.days()).toString(Qt::ISODate)), size.rounds());

    Peer register_;
    Peer search;
    if (!withHledger) {
        std::printf("hledger: left out\n");
    } else if (QStandardPaths::findExecutable(QStringLiteral("hledger")).isEmpty()) {
        std::printf("hledger: not installed\n");
    } else {
        register_ = hledgerRegister({QStringLiteral("-f"), journal, QStringLiteral("reg")}, size.hledgerRounds());
        search = hledgerRegister({QStringLiteral("-f"), journal, QStringLiteral("reg"), QStringLiteral("desc:dentist")},
                                 size.hledgerRounds());
        figures.hledgerRegMs = register_.seconds * 1000;
        if (register_.seconds > 0)
            std::printf("hledger -f pages.journal reg > /dev/null: median %.1f ms of %d, peak RSS %ld KiB\n",
                        register_.seconds * 1000, size.hledgerRounds(), register_.peakKiB);
        if (search.seconds > 0)
            std::printf("hledger -f pages.journal reg desc:dentist > /dev/null: median %.1f ms of %d\n",
                        search.seconds * 1000, size.hledgerRounds());
    }

    if (windowOnly) {
        measureWindow(app, folder, figures);
        return true;
    }
    if (!measureLoading(folder, size, register_, figures))
        return false;
    measureMemory(folder, size, register_, figures);
    {
        HistoryLedger ledger;
        HistoryTableModel model(ledger);
        load(folder, ledger, model);
        measureKeystrokes(ledger, model, size, search, figures);
    }
    measureWindow(app, folder, figures);
    return true;
}

void printTable(const std::vector<Figures> &all)
{
    std::printf("\n%-28s", "pages");
    for (const Figures &f : all)
        std::printf("%14d", f.pages);
    const auto row = [&](const char *label, auto value) {
        std::printf("\n%-28s", label);
        for (const Figures &f : all)
            std::printf("%14.2f", value(f));
    };
    row("hledger reg, ms", [](const Figures &f) { return f.hledgerRegMs; });
    row("whole folder (models), ms", [](const Figures &f) { return f.wholeMs; });
    row("whole folder (window), ms", [](const Figures &f) { return f.windowLoadMs; });
    row("longest busy while read, ms", [](const Figures &f) { return f.longestBlockMs; });
    row("  of it own processor, ms", [](const Figures &f) { return f.longestBlockCpuMs; });
    row("longest busy, one page saved, ms", [](const Figures &f) { return f.savedBlockMs; });
    row("  of it own processor, ms", [](const Figures &f) { return f.savedBlockCpuMs; });
    row("longest busy, sort click, ms", [](const Figures &f) { return f.sortBlockMs; });
    row("  of it own processor, ms", [](const Figures &f) { return f.sortBlockCpuMs; });
    row("bytes per transaction", [](const Figures &f) { return f.bytesPerTransaction; });
    row("keystroke models median, ms", [](const Figures &f) { return f.modelMedianMs; });
    row("keystroke models worst, ms", [](const Figures &f) { return f.modelWorstMs; });
    const char *const medians[] = {"window table median, ms", "window totals median, ms", "window chart median, ms"};
    const char *const worsts[] = {"window table worst, ms", "window totals worst, ms", "window chart worst, ms"};
    for (int tab = 0; tab < 3; ++tab) {
        row(medians[tab], [tab](const Figures &f) { return f.windowMedianMs[tab]; });
        row("  of it own processor, ms", [tab](const Figures &f) { return f.windowMedianCpuMs[tab]; });
        row(worsts[tab], [tab](const Figures &f) { return f.windowWorstMs[tab]; });
        row("  of it own processor, ms", [tab](const Figures &f) { return f.windowWorstCpuMs[tab]; });
    }
    std::printf("\n");
    if (all.size() == 2 && all[0].wholeMs > 0)
        std::printf("whole folder grows %.1f x for %.0f x the pages (no faster than the pages: %s)\n",
                    all[1].wholeMs / all[0].wholeMs, double(all[1].pages) / all[0].pages,
                    verdict(all[1].wholeMs / all[0].wholeMs <= 1.2 * all[1].pages / all[0].pages));
}

} // namespace

// With --without-hledger the peer is left out (quicker while working on the
// figures); --pages N runs one size only; --window-only times only the window.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window keeps its size in the settings: not in the user's own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    TimedApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool withHledger = !arguments.contains(QStringLiteral("--without-hledger"));
    const bool windowOnly = arguments.contains(QStringLiteral("--window-only"));
    std::vector<int> sizes(std::begin(kSizes), std::end(kSizes));
    const qsizetype pagesAt = arguments.indexOf(QStringLiteral("--pages"));
    if (pagesAt > 0 && pagesAt + 1 < arguments.size())
        sizes = {arguments.at(pagesAt + 1).toInt()};

    std::vector<Figures> all;
    for (int pages : sizes) {
        Figures figures;
        if (!runSize(app, Size{pages}, withHledger, windowOnly, figures))
            return 1;
        all.push_back(figures);
        std::fflush(stdout);
    }
    printTable(all);
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        std::printf("machine load (/proc/loadavg) at the end: %s", loadAverage.readAll().constData());
    return 0;
}
