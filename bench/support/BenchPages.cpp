/*
 * Writes synthetic register pages field by field, exports a folder of pages, and times hledger,
 * for the benches to share. PageTexts keeps one text per register field, indexed by field number
 * minus one; the constructor fills the starting balance, set fills single cells, and save writes
 * every text under its key name as one page file. exportFolder scans a folder with dates read
 * month first and hands the sequence to the export writer. median picks the middle of sorted
 * times, and timeHledger reports the median of its rounds through it.
 */
#include "BenchPages.h"

#include "fieldfile/NamedFieldFile.h"
#include "export/ExportRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace quillane::bench {

// Field numbers start at 1, so field n sits at index n - 1 among kFieldCount texts that start
// empty.
PageTexts::PageTexts(const Decimal &startingBalance)
    : m_texts(RegisterGrid::kFieldCount)
{
    m_texts[RegisterGrid::kStartingBalanceField - 1] = startingBalance.toString(2);
}

void PageTexts::set(int row, RegisterGrid::Column column, const QString &text)
{
    // RegisterGrid::field turns a row and column into that field number, so set can fill any cell
    // in any order.
    m_texts[RegisterGrid::field(row, column) - 1] = text;
}

bool PageTexts::save(const QString &folder, int number) const
{
    NamedFieldSet fields;
    const QStringList keys = RegisterGrid::keyNames();
    // Key i is paired with text i, so keyNames must list the fields in field-number order for each
    // text to land under its own key.
    for (int i = 0; i < keys.size(); ++i)
        fields.write(keys.at(i), m_texts.at(i));
    // Page number n is saved as OldPage<n>.cbk, and the result is true only when that save reports
    // ok.
    return NamedFieldFile::save(fields, QDir(folder).filePath(QStringLiteral("OldPage%1.cbk").arg(number))).ok();
}

QString exportFolder(const QString &folder, ExportFormat format, const QString &output)
{
    PageReader::Options options;
    options.dateOrder = DateOrder::MonthFirst;
    const PageSequence history = PageSequence::scanPaths({folder}, options);
    // A failed scan returns the scan's error text, so nothing is written; otherwise the writer's
    // own result is returned.
    if (!history.ok())
        return history.error();
    return ExportRun::writeFile(history, format, output);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // With an even count this takes the upper middle: {1,2,3,4} gives 3; a single round gives that
    // round, and none gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

double timeHledger(const QStringList &arguments, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QProcess hledger;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // hledger reads in the locale's encoding
        hledger.setProcessEnvironment(environment);
        // Only standard output is discarded, so standard error stays readable for the failure
        // message below.
        hledger.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        hledger.start(QStringLiteral("hledger"), arguments);
        // Waits at most 600000 ms (ten minutes); a timeout or a nonzero exit ends all rounds with
        // -1.
        if (!hledger.waitForFinished(600000) || hledger.exitCode() != 0) {
            std::fprintf(stderr, "hledger failed: %s\n", hledger.readAllStandardError().constData());
            return -1;
        }
        times.push_back(timer.nsecsElapsed() / 1e9);
    }
    return median(times);
}

} // namespace quillane::bench
