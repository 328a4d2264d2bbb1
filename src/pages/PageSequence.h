#pragma once

#include "pages/PageOrder.h"
#include "pages/PageReader.h"
#include "pages/PageSources.h"

#include <functional>

namespace quillane {

// A page's figures, kept while every page is read once to put them in order.
struct PageSummary {
    PageSource source;
    QDate firstDate; // invalid for a page without transactions
    QDate lastDate;
    Decimal startingBalance;
    Decimal lastBalance;
    int transactionCount = 0;
    int noteCount = 0;
    QDate referenceDate; // for a page without a whole date: the last date of the page it follows
};

// The pages of an export in their order (earliest date, then name; pages
// without a date last), with the problems found in them. Only each page's
// figures are kept, so memory does not grow with the rows of many pages;
// the pages are read again, one at a time, to be written.
class PageSequence {
public:
    using Progress = std::function<bool(int done, int total)>; // false stops the scan

    // Reads every page once. A page found in a folder that cannot be read is
    // left out and listed among the problems with its reason; a page named
    // on its own that cannot be read fails the scan (error set), as does
    // progress asking to stop.
    static PageSequence scan(const QVector<PageSource> &sources, const PageReader::Options &options,
                            const Progress &progress = {});
    // The same for the page files and folders named (a folder stands for
    // every page in it); a path that names no pages is the error.
    static PageSequence scanPaths(const QStringList &paths, const PageReader::Options &options);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    const QVector<PageSummary> &pages() const { return m_pages; }
    const QVector<ChainBreak> &chainBreaks() const { return m_chainBreaks; }
    // Every file the export reads, pages left out included.
    const QStringList &inputFiles() const { return m_inputFiles; }
    // Every problem: the files left out, then rows, page by page in order,
    // then chain breaks, then pages that overlap in time with a page after them.
    QVector<PageProblem> problems() const;
    // The pages found in a folder that could not be read, with why.
    const QVector<PageProblem> &leftOut() const { return m_leftOut; }

    // A page of the list read again (the error names the file if it changed
    // into something unreadable since the scan).
    PageReading readPage(int index, QString *error) const;
    const PageReader::Options &options() const { return m_options; }

private:
    PageReader::Options m_options;
    QVector<PageSummary> m_pages;
    QVector<QVector<PageProblem>> m_pageProblems;
    QVector<ChainBreak> m_chainBreaks;
    QVector<PageProblem> m_overlaps;
    QVector<PageProblem> m_leftOut;
    QStringList m_inputFiles;
    QString m_error;
};

} // namespace quillane
