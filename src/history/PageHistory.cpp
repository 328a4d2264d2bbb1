/*
 * Reads page sources one by one and keeps a summary for each, with its dates, balances and counts,
 * and each page's reading problems. The pages are then ordered by first date, and by natural name
 * on equal dates. Each neighbouring pair whose balances do not meet is recorded as a chain break.
 * problems() merges per-page problems with these breaks. readPage reads one sorted page again,
 * with the options kept from the scan.
 */
#include "history/PageHistory.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace quillane {
namespace {

// Texts already in memory are read as they are, without a file date or file path. A file whose
// texts cannot be loaded sets *error and gives an empty reading. A page with no date of its own is
// dated by the file's last-modified day.
PageReading readSource(const PageSource &source, const PageReader::Options &options, QString *error)
{
    if (source.texts)
        return PageReader::read(*source.texts, source.name, options);
    const PageFileTexts file = PageReader::loadTexts(source.filePath);
    if (!file.texts) {
        *error = file.error;
        return {};
    }
    PageReader::Options withFileDate = options;
    withFileDate.undatedPageDate = QFileInfo(source.filePath).lastModified().date();
    PageReading reading = PageReader::read(*file.texts, source.name, withFileDate);
    reading.page.filePath = source.filePath;
    return reading;
}

} // namespace

PageHistory PageHistory::scanPaths(const QStringList &paths, const PageReader::Options &options)
{
    const PageSourceList list = collectPageSources(paths);
    // A failure to collect the sources gives a history holding only the options and the error,
    // with no pages.
    if (!list.error.isEmpty()) {
        PageHistory history;
        history.m_options = options;
        history.m_error = list.error;
        return history;
    }
    return scan(list.sources, options);
}

PageHistory PageHistory::scan(const QVector<PageSource> &sources, const PageReader::Options &options,
                              const Progress &progress)
{
    PageHistory history;
    history.m_options = options;
    QVector<PageSummary> summaries;
    QVector<QVector<HistoryProblem>> problems;
    for (int i = 0; i < sources.size(); ++i) {
        // A progress callback returning false stops the scan. Pages are stored only after the
        // loop, so a stopped scan holds no pages.
        if (progress && !progress(i, int(sources.size()))) {
            history.m_error = QStringLiteral("stopped before every page was read");
            return history;
        }
        QString error;
        PageReading reading = readSource(sources.at(i), options, &error);
        // The first page that cannot be read ends the scan the same way, with no pages.
        if (!error.isEmpty()) {
            history.m_error = error;
            return history;
        }
        const HistoryPage &page = reading.page;
        summaries.append({sources.at(i), page.firstDate(), page.lastDate(), page.startingBalance, page.lastBalance,
                          int(page.transactions.size()), int(page.notes.size())});
        // Problems keep the same index as their summaries, so the sort below moves each page's
        // problems along with it.
        problems.append(std::move(reading.problems));
    }
    // A final call reports all pages read; its answer is not used.
    if (progress)
        progress(int(sources.size()), int(sources.size()));

    QCollator byName;
    byName.setNumericMode(true); // OldPage2 before OldPage10
    QVector<int> order(summaries.size());
    std::iota(order.begin(), order.end(), 0);
    // Pages with a first date come before those without, and earlier dates come first. Equal dates
    // go by numeric name order. stable_sort keeps the given order for names that compare equal.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const PageSummary &pa = summaries.at(a);
        const PageSummary &pb = summaries.at(b);
        if (pa.firstDate.isValid() != pb.firstDate.isValid())
            return pa.firstDate.isValid();
        if (pa.firstDate != pb.firstDate)
            return pa.firstDate < pb.firstDate;
        return byName.compare(pa.source.name, pb.source.name) < 0;
    });
    for (int index : order) {
        history.m_pages.append(summaries.at(index));
        history.m_pageProblems.append(problems.at(index));
    }
    // Chain breaks follow the sorted order. A page ending at 373.58 followed by one starting at
    // 370.00 gives one break.
    for (int i = 1; i < history.m_pages.size(); ++i) {
        const PageSummary &before = history.m_pages.at(i - 1);
        const PageSummary &page = history.m_pages.at(i);
        if (before.lastBalance != page.startingBalance)
            history.m_chainBreaks.append(
                {before.source.name, page.source.name, before.lastBalance, page.startingBalance});
    }
    return history;
}

QVector<HistoryProblem> PageHistory::problems() const
{
    // Each page's problems come first, in page order, then one problem per chain break, named by
    // the later page.
    QVector<HistoryProblem> all;
    for (const QVector<HistoryProblem> &page : m_pageProblems)
        all += page;
    for (const ChainBreak &chainBreak : m_chainBreaks)
        all.append({chainBreak.page, 0,
                    QStringLiteral("starts at %1, but %2 ends at %3 (a break in the chain of pages)")
                        .arg(chainBreak.startingBalance.toString(2), chainBreak.previousPage,
                             chainBreak.previousLastBalance.toString(2))});
    return all;
}

PageReading PageHistory::readPage(int index, QString *error) const
{
    // The index is in sorted page order and must be in range; at() does not check it in release
    // builds.
    return readSource(m_pages.at(index).source, m_options, error);
}

} // namespace quillane
