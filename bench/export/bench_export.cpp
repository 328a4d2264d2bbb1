// 1,000 register pages (31,000 transactions) exported to each format, timed
// beside `hledger -f FILE bal` reading our journal back in the same run; and
// the peak resident size of one export, which stays near one page's worth
// because pages are read and written one at a time.

#include "support/BenchPages.h"
#include "common/Decimal.h"
#include "fieldfile/RegisterGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quillane;

namespace {

// With RegisterGrid::kRowCount rows on each page, these pages give the 31,000 transactions named
// at the top of the file.
constexpr int kPages = 1000;
constexpr int kRounds = 3;
using Column = RegisterGrid::Column;

// Each page starts from the balance the last page ended on, so the running balance continues from
// page 1 to page 1000. Returns false as soon as one page fails to save.
bool writePages(const QString &folder)
{
    Decimal balance = Decimal::fromUnits(100000, 2);
    for (int page = 0; page < kPages; ++page) {
        bench::PageTexts texts(balance);
        // Pages start 8 days apart, and row / 4 adds at most 7 days (row 31 gives 7). A page's
        // dates therefore never reach the next page's first date.
        const QDate first = QDate(2000, 1, 1).addDays(page * 8);
        for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
            // Every fourth row (4, 8, …, 28) is a deposit with no check number. All other rows are
            // payments.
            const bool deposit = row % 4 == 0;
            // The amount is 100 to 9099 hundredths. For example, page 0, row 1 gives 101, which is
            // 1.01.
            const Decimal amount = Decimal::fromUnits(100 + (page * 31 + row) % 9000, 2);
            texts.set(row, Column::CheckNo, deposit ? QString() : QString::number(1000 + row));
            texts.set(row, Column::Date, first.addDays(row / 4).toString(QStringLiteral("M/d/yyyy")));
            // The text holds a comma, double quotes, a semicolon and an accented letter, which
            // some formats may have to quote or encode.
            texts.set(row, Column::Description, QStringLiteral("Payee %1, \"row\" %2; café").arg(page).arg(row));
            texts.set(row, deposit ? Column::Deposit : Column::Payment, amount.toString(2));
            texts.set(row, Column::Sign, deposit ? QStringLiteral("+") : QStringLiteral("-"));
            balance = *(deposit ? balance.plus(amount) : balance.minus(amount));
            texts.set(row, Column::Balance, balance.toString());
        }
        if (!texts.save(folder, page + 1))
            return false;
    }
    return true;
}

// Reads a line such as "VmHWM:   5120 kB". mid() skips the key and its colon, and the first word
// is 5120. Returns -1 if the file can't be read or the key is missing.
long statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // In a process of its own, so nothing else has raised the peak.
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--peak")) {
        // Taken before the export, this is the peak so far, which is what start-up alone reached.
        // The printed difference is what the export added.
        const long before = statusKiB("VmHWM");
        const QString error = bench::exportFolder(arguments[2], *exportFormatFromName(arguments[3]), arguments[4]);
        if (!error.isEmpty())
            return 1;
        std::printf("%ld %ld\n", statusKiB("VmHWM") - before, statusKiB("VmHWM"));
        return 0;
    }

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages"));
    QDir().mkpath(folder);
    if (!writePages(folder)) {
        std::fprintf(stderr, "could not write the pages\n");
        return 1;
    }
    const QString journal = dir.filePath(QStringLiteral("pages.journal"));
    // The journal is written once, untimed, only so hledger has something to read.
    if (!bench::exportFolder(folder, ExportFormat::Journal, journal).isEmpty())
        return 1;
    const bool haveHledger = !QStandardPaths::findExecutable(QStringLiteral("hledger")).isEmpty();
    // -1 marks hledger as absent, and every later comparison checks for a positive value.
    const double hledger
        = haveHledger ? bench::timeHledger({QStringLiteral("-f"), journal, QStringLiteral("bal")}, kRounds) : -1;
    std::printf("%d pages, %d transactions; median of %d rounds\n", kPages, kPages * RegisterGrid::kRowCount, kRounds);
    if (hledger > 0)
        std::printf("hledger -f pages.journal bal: %.3f s\n", hledger);
    else
        std::printf("hledger not installed: no comparison\n");

    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Ofx, ExportFormat::Qif, ExportFormat::Journal}) {
        const QString output = dir.filePath(QStringLiteral("out.") + exportFormatExtension(format));
        std::vector<double> times;
        // Each round writes over the same output file. The median of the kRounds times is
        // reported.
        for (int i = 0; i < kRounds; ++i) {
            QElapsedTimer timer;
            timer.start();
            const QString error = bench::exportFolder(folder, format, output);
            if (!error.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            times.push_back(timer.nsecsElapsed() / 1e9);
        }
        // The same program is run again with --peak, so this process's own exports don't raise the
        // measured peak. It prints the growth and then the peak, and the wait is capped at 600 s.
        QProcess peak;
        peak.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--peak"), folder, exportFormatName(format), output});
        peak.waitForFinished(600000);
        // If the child fails or prints nothing, value() gives empty strings, and the peak figures
        // print blank.
        const QList<QByteArray> kib = peak.readAllStandardOutput().trimmed().split(' ');
        const double ours = bench::median(times);
        std::printf("%-8s export %.3f s", qPrintable(exportFormatName(format)), ours);
        if (hledger > 0)
            std::printf("  = %.2f x hledger's read (goal <= 0.5)", ours / hledger);
        std::printf("  peak RSS %s KiB (grew %s KiB while exporting)  %lld bytes\n",
                    kib.value(1).constData(), kib.value(0).constData(), QFileInfo(output).size());
    }
    return 0;
}
