/*
 * Reads page sources into a PageSequence in three passes. First, each source is read once into a
 * summary and its problems. Next, pages with no whole date are read again with a reference date
 * chosen by dateByReference. Last, the summaries are put in order by orderPages and checked for
 * chain breaks and time overlaps. readSource is the one place that picks between on-screen texts
 * and a file, so scan, the dating pass and readPage all read a page the same way; the stored
 * options let readPage repeat a read exactly.
 */
#include "pages/PageSequence.h"

#include "pages/ReferenceDating.h"

#include <QDir>

#include <utility>

namespace quillane {
namespace {

PageReading readSource(const PageSource &source, const PageReader::Options &options, QString *error,
                       QString *reason = nullptr)
{
    // Texts win over a file path, so a page on screen can never produce a file error.
    if (source.texts)
        return PageReader::read(*source.texts, source.name, options);
    return PageReader::readFile(source.filePath, source.name, options, error, reason);
}

PageSummary summaryOf(const PageSource &source, const PageTransactions &page, QDate referenceDate)
{
    // The reference date is kept in the summary so readPage can read the page again with the same
    // date.
    return {source, page.firstDate(), page.lastDate(), page.startingBalance, page.lastBalance,
            int(page.transactions.size()), int(page.notes.size()), referenceDate};
}

DatingFigures datingFiguresOf(const PageSummary &page, bool wantsReference)
{
    return {page.source.name, page.startingBalance, page.lastBalance, page.lastDate, wantsReference};
}

// A page's rows dated after a later page's first date: in date order no
// point exists where the page's last balance holds.
QVector<PageProblem> findOverlaps(const QVector<PageSummary> &pages)
{
    // Each page is compared only with pages after it in order. Only the first later page that
    // starts before its last date is reported, so a page gets at most one overlap. Example: A runs
    // to 2020-03-10 and B, after it, starts 2020-03-05, so A is reported.
    QVector<PageProblem> overlaps;
    for (int i = 0; i < pages.size(); ++i) {
        const PageSummary &page = pages.at(i);
        // A page without transactions has no last date and cannot overlap.
        if (!page.lastDate.isValid())
            continue;
        for (int later = i + 1; later < pages.size(); ++later) {
            const PageSummary &other = pages.at(later);
            if (other.firstDate.isValid() && other.firstDate < page.lastDate) {
                overlaps.append({page.source.name, 0,
                                 QStringLiteral("its rows run to %1, but %2, which follows it, has rows from %3: the "
                                                "pages overlap in time, so no date has the page's last balance %4")
                                     .arg(page.lastDate.toString(Qt::ISODate), other.source.name,
                                          other.firstDate.toString(Qt::ISODate), page.lastBalance.toString(2))});
                break;
            }
        }
    }
    return overlaps;
}

} // namespace

PageSequence PageSequence::scanPaths(const QStringList &paths, const PageReader::Options &options)
{
    const PageSourceList list = collectPageSources(paths);
    // A bad path fails before any page is read; the options are still stored so options() answers.
    if (!list.error.isEmpty()) {
        PageSequence history;
        history.m_options = options;
        history.m_error = list.error;
        return history;
    }
    return scan(list.sources, options);
}

PageSequence PageSequence::scan(const QVector<PageSource> &sources, const PageReader::Options &options,
                              const Progress &progress)
{
    PageSequence history;
    history.m_options = options;
    QVector<PageSummary> summaries;
    QVector<QVector<PageProblem>> problems;
    QVector<bool> wantsReference;
    history.m_inputFiles = filesOf(sources);
    for (int i = 0; i < sources.size(); ++i) {
        // Called before each page with the count done so far; false stops the scan with the pages
        // read so far dropped.
        if (progress && !progress(i, int(sources.size()))) {
            history.m_error = QStringLiteral("stopped before every page was read");
            return history;
        }
        QString error;
        QString reason;
        PageReading reading = readSource(sources.at(i), options, &error, &reason);
        // The short reason is used because the entry already names the file.
        if (!error.isEmpty() && sources.at(i).inFolder) {
            history.m_leftOut.append({QDir::toNativeSeparators(sources.at(i).filePath), 0,
                                      QStringLiteral("%1; left out").arg(reason)});
            continue;
        }
        if (!error.isEmpty()) {
            history.m_error = error;
            return history;
        }
        // The first reading has no reference date. summaries, problems and wantsReference grow
        // together, one entry per page kept, so pages left out shift no index.
        summaries.append(summaryOf(sources.at(i), reading.page, {}));
        problems.append(std::move(reading.problems));
        wantsReference.append(reading.wantsReference);
    }
    if (progress)
        progress(int(sources.size()), int(sources.size()));

    // Pages without a whole date, read again with the page they follow.
    QVector<DatingFigures> figures;
    figures.reserve(summaries.size());
    for (int i = 0; i < summaries.size(); ++i)
        figures.append(datingFiguresOf(summaries.at(i), wantsReference.at(i)));
    // Called for each page that wants a reference, in name order. An invalid reference means no
    // dated page was found, and the first reading stands. Updating page lets later pages take this
    // page's new last date as their reference.
    const bool dated = dateByReference(figures, [&](int index, QDate reference, DatingFigures &page) {
        if (!reference.isValid())
            return true;
        PageReader::Options withReference = options;
        withReference.referenceDate = reference;
        QString error;
        // Pages left out of a folder leave no summary: the summary holds its own source.
        const PageSource source = summaries.at(index).source;
        // The file can change between the two reads; an error here fails the whole scan, even for
        // a page found in a folder.
        PageReading reading = readSource(source, withReference, &error);
        if (!error.isEmpty()) {
            history.m_error = error;
            return false;
        }
        summaries[index] = summaryOf(source, reading.page, reference);
        problems[index] = std::move(reading.problems);
        page = datingFiguresOf(summaries.at(index), true);
        return true;
    });
    if (!dated)
        return history;

    QVector<PageOrderKey> keys;
    keys.reserve(summaries.size());
    for (const PageSummary &page : summaries)
        keys.append({page.source.name, page.firstDate, page.startingBalance, page.lastBalance});
    // order holds indexes into summaries; pages and problems are appended through it so m_pages
    // and m_pageProblems stay aligned.
    const QVector<int> order = orderPages(keys);
    for (int index : order) {
        history.m_pages.append(summaries.at(index));
        history.m_pageProblems.append(problems.at(index));
    }
    history.m_chainBreaks = findChainBreaks(keys, order);
    // Runs on the ordered pages, since "later" means later in this order.
    history.m_overlaps = findOverlaps(history.m_pages);
    return history;
}

QVector<PageProblem> PageSequence::problems() const
{
    QVector<PageProblem> all = m_leftOut;
    for (const QVector<PageProblem> &page : m_pageProblems)
        all += page;
    for (const ChainBreak &chainBreak : m_chainBreaks)
        all.append({chainBreak.page, 0, chainBreak.text()});
    return all + m_overlaps;
}

PageReading PageSequence::readPage(int index, QString *error) const
{
    PageReader::Options options = m_options;
    // Invalid for a page that was read without a reference, which then reads as it did in the
    // scan.
    options.referenceDate = m_pages.at(index).referenceDate;
    return readSource(m_pages.at(index).source, options, error);
}

} // namespace quillane
