// The history window over a folder of 1,000 register pages (31,000
// transactions): how soon the first rows show, how long one search keystroke
// takes with its sums and chart, and what the ledger holds in memory per
// transaction; beside `hledger -f FILE reg` printing the same register in the
// same run.

#include "BenchPages.h"
#include "common/Decimal.h"
#include "pages/FolderPages.h"
#include "history/HistoryChartData.h"
#include "history/HistoryLedger.h"
#include "history/HistoryTableModel.h"
#include "fieldfile/RegisterGrid.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace quillane;
using bench::median;

namespace {

constexpr int kPages = 1000;
constexpr int kRounds = 5;
constexpr int kHledgerRounds = 3; // seconds each
constexpr int kKeystrokeRounds = 11; // milliseconds each, and the noisiest figure
constexpr int kTransactions = kPages * RegisterGrid::kRowCount;
constexpr int kDays = 3 * 365; // the pages' dates span about three years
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

bool writePages(const QString &folder)
{
    std::mt19937 random(20261214);
    Decimal balance = Decimal::fromUnits(500000, 2);
    int checkNumber = 3101;
    for (int page = 0; page < kPages; ++page) {
        bench::PageTexts texts(balance);
        for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
            const Payee &payee = kPayees[random() % std::size(kPayees)];
            const int cents = payee.minCents + int(random() % unsigned(payee.maxCents - payee.minCents + 1));
            const Decimal amount = Decimal::fromUnits(cents, 2);
            // Every transaction of the folder in date order, spread over the span.
            const qint64 sequence = qint64(page) * RegisterGrid::kRowCount + row - 1;
            const QDate date = kFirstDay.addDays(sequence * kDays / kTransactions);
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

// The window's reading of a folder: each batch into the ledger, the table
// told. Returns when the first rows showed and when the whole folder was in.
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
    FolderPages::scan(folder, ledger.stamps(), readingOptions(), [&](QVector<FolderPage> pages, int, int) {
        const int count = int(pages.size());
        model.ledgerChanged([&] { ledger.addPages(std::move(pages)); });
        if (loading.firstRowsMs < 0 && model.rowCount() > 0) {
            readVisibleRows(model);
            loading.firstRowsMs = milliseconds(timer);
            loading.firstBatchPages = count;
        }
        return true;
    });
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
Peer hledgerRegister(const QStringList &arguments)
{
    const double seconds = bench::timeHledger(arguments, kHledgerRounds);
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

// 1. From the start of the scan until the first rows are in the table, and
// until the whole folder is.
bool measureLoading(const QString &folder, const Peer &register_)
{
    std::vector<double> firstRows;
    std::vector<double> whole;
    int firstBatchPages = 0;
    for (int round = 0; round < kRounds; ++round) {
        HistoryLedger ledger;
        HistoryTableModel model(ledger);
        const Loading loading = load(folder, ledger, model);
        if (ledger.transactionCount() != kTransactions) {
            std::fprintf(stderr, "read %d transactions, not %d\n", ledger.transactionCount(), kTransactions);
            return false;
        }
        firstRows.push_back(loading.firstRowsMs);
        whole.push_back(loading.wholeMs);
        firstBatchPages = loading.firstBatchPages;
    }
    std::printf("first rows shown (scan start to first batch in ledger and table, %d rows read): best %.1f ms, "
                "median %.1f ms, first batch %d pages (goal <= 200 ms: %s)",
                kVisibleRows, best(firstRows), median(firstRows), firstBatchPages, verdict(median(firstRows) <= 200));
    printRatio(median(firstRows), register_);
    std::printf("\nwhole folder in ledger and table (every batch added): best %.1f ms, median %.1f ms", best(whole),
                median(whole));
    printRatio(median(whole), register_);
    std::printf("\n");
    return true;
}

// 3. What the ledger and its table hold beyond the empty state.
void measureMemory(const QString &folder, const Peer &register_)
{
    const size_t empty = heapInUse();
    {
        HistoryLedger loaded;
        HistoryTableModel model(loaded);
        load(folder, loaded, model);
        const size_t held = heapInUse() - empty;
        const double perTransaction = double(held) / kTransactions;
        std::printf("memory held by ledger and table (mallinfo2): %.1f MiB, %.0f bytes per transaction "
                    "(goal <= 300: %s; a RegisterTransaction itself is %zu bytes)",
                    held / 1048576.0, perTransaction, verdict(perTransaction <= 300), sizeof(RegisterTransaction));
    }
    if (register_.peakKiB > 0)
        std::printf("; hledger reg peaks at %ld bytes per transaction (whole process, RSS)",
                    register_.peakKiB * 1024 / kTransactions);
    std::printf("\n");
}

// 2. Each keystroke of a search over every transaction.
void measureKeystrokes(const HistoryLedger &ledger, HistoryTableModel &model, const Peer &search)
{
    const QVector<Keystroke> steps = typedSearches();
    QVector<KeystrokeTiming> timings(steps.size());
    for (int round = 0; round < kKeystrokeRounds; ++round)
        for (int i = 0; i < steps.size(); ++i)
            runKeystroke(ledger, model, steps.at(i).filter, timings[i]);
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
    const double worstMs = medians[size_t(worst)];
    std::printf("search keystroke (table, monthly sums, chart) at %d transactions, median of %d rounds each: "
                "median %.2f ms, worst %.2f ms (%s) (goal <= 16 ms: %s)",
                kTransactions, kKeystrokeRounds, median(medians), worstMs, qPrintable(steps.at(worst).label),
                verdict(worstMs <= 16));
    if (search.seconds > 0) {
        printRatio(worstMs, search);
        std::printf(" reading and searching (reg desc:dentist)");
    }
    std::printf("\n");
}

} // namespace

// With --without-hledger the peer is left out (quicker while working on the
// figures).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages"));
    QDir().mkpath(folder);
    if (!writePages(folder)) {
        std::fprintf(stderr, "could not write the pages\n");
        return 1;
    }
    const QString journal = dir.filePath(QStringLiteral("pages.journal"));
    const QString exportError = bench::exportFolder(folder, ExportFormat::Journal, journal);
    if (!exportError.isEmpty()) {
        std::fprintf(stderr, "could not write the journal: %s\n", qPrintable(exportError));
        return 1;
    }
    std::printf("%d pages, %d transactions, dates %s..%s; %d rounds (page files in the disk cache)\n", kPages,
                kTransactions, qPrintable(kFirstDay.toString(Qt::ISODate)),
                qPrintable(kFirstDay.addDays(kDays).toString(Qt::ISODate)), kRounds);

    Peer register_;
    Peer search;
    if (app.arguments().contains(QStringLiteral("--without-hledger"))) {
        std::printf("hledger: left out\n");
    } else if (QStandardPaths::findExecutable(QStringLiteral("hledger")).isEmpty()) {
        std::printf("hledger: not installed\n");
    } else {
        register_ = hledgerRegister({QStringLiteral("-f"), journal, QStringLiteral("reg")});
        search = hledgerRegister({QStringLiteral("-f"), journal, QStringLiteral("reg"), QStringLiteral("desc:dentist")});
        if (register_.seconds > 0)
            std::printf("hledger -f pages.journal reg > /dev/null: median %.1f ms of %d, peak RSS %ld KiB\n",
                        register_.seconds * 1000, kHledgerRounds, register_.peakKiB);
        if (search.seconds > 0)
            std::printf("hledger -f pages.journal reg desc:dentist > /dev/null: median %.1f ms of %d\n",
                        search.seconds * 1000, kHledgerRounds);
    }

    if (!measureLoading(folder, register_))
        return 1;
    measureMemory(folder, register_);
    HistoryLedger ledger;
    HistoryTableModel model(ledger);
    load(folder, ledger, model);
    measureKeystrokes(ledger, model, search);
    return 0;
}
