#include "pages/PageSequence.h"

#include <QDir>

namespace quillane {
namespace {

PageReading readSource(const PageSource &source, const PageReader::Options &options, QString *error,
                       QString *reason = nullptr)
{
    if (source.texts)
        return PageReader::read(*source.texts, source.name, options);
    return PageReader::readFile(source.filePath, source.name, options, error, reason);
}

} // namespace

PageSequence PageSequence::scanPaths(const QStringList &paths, const PageReader::Options &options)
{
    const PageSourceList list = collectPageSources(paths);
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
    history.m_inputFiles = filesOf(sources);
    for (int i = 0; i < sources.size(); ++i) {
        if (progress && !progress(i, int(sources.size()))) {
            history.m_error = QStringLiteral("stopped before every page was read");
            return history;
        }
        QString error;
        QString reason;
        PageReading reading = readSource(sources.at(i), options, &error, &reason);
        if (!error.isEmpty() && sources.at(i).inFolder) {
            history.m_leftOut.append({QDir::toNativeSeparators(sources.at(i).filePath), 0,
                                      QStringLiteral("%1; left out").arg(reason)});
            continue;
        }
        if (!error.isEmpty()) {
            history.m_error = error;
            return history;
        }
        const PageTransactions &page = reading.page;
        summaries.append({sources.at(i), page.firstDate(), page.lastDate(), page.startingBalance, page.lastBalance,
                          int(page.transactions.size()), int(page.notes.size())});
        problems.append(std::move(reading.problems));
    }
    if (progress)
        progress(int(sources.size()), int(sources.size()));

    QVector<PageOrderKey> keys;
    keys.reserve(summaries.size());
    for (const PageSummary &page : summaries)
        keys.append({page.source.name, page.firstDate, page.startingBalance, page.lastBalance});
    const QVector<int> order = orderPages(keys);
    for (int index : order) {
        history.m_pages.append(summaries.at(index));
        history.m_pageProblems.append(problems.at(index));
    }
    history.m_chainBreaks = findChainBreaks(keys, order);
    return history;
}

QVector<PageProblem> PageSequence::problems() const
{
    QVector<PageProblem> all = m_leftOut;
    for (const QVector<PageProblem> &page : m_pageProblems)
        all += page;
    for (const ChainBreak &chainBreak : m_chainBreaks)
        all.append({chainBreak.page, 0, chainBreak.text()});
    return all;
}

PageReading PageSequence::readPage(int index, QString *error) const
{
    return readSource(m_pages.at(index).source, m_options, error);
}

} // namespace quillane
