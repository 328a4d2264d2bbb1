/*
 * Drives an export: it builds the summary a writer needs first, picks the writer for the format,
 * then feeds it pages one at a time and appends its bytes to the output. Pages come either from a
 * PageSequence, read from disk as each is needed, or from pages already in memory. Both paths end
 * in writeEach, which calls progress before each page and once at the end. writeFile and
 * writePagesFile hand the output to ExportOutput, so the target is checked first and a file is
 * replaced only whole.
 */
#include "export/ExportRun.h"

#include "export/ExportOutput.h"
#include "export/OfxWriter.h"
#include "export/TransactionIds.h"
#include "fieldfile/WholeFileWrite.h"

#include <QIODevice>
#include <QDir>
#include <QLocale>

namespace quillane {
namespace {

QString currencyCode()
{
    // A locale with no usable ISO code, or anything other than three characters, falls back to
    // USD.
    const QString code = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    return code.size() == 3 ? code : QStringLiteral("USD");
}

// The summary's dates widened to take in a page's (a page without dates adds none).
void takeInDates(ExportSummary &summary, QDate first, QDate last)
{
    // Only the first date is checked. A page whose first date is valid is taken to have a valid
    // last date as well.
    if (!first.isValid())
        return;
    if (!summary.firstDate.isValid() || first < summary.firstDate)
        summary.firstDate = first;
    if (!summary.lastDate.isValid() || last > summary.lastDate)
        summary.lastDate = last;
}

using PageAt = std::function<std::optional<PageTransactions>(int index, QString *error)>;

// OFX names each transaction by its place in the folders the pages are in.
std::unique_ptr<ExportWriter> writerFor(ExportFormat format, const QStringList &pageFiles,
                                        const PageReader::Options &options)
{
    // OFX transaction ids depend on every page file's place in its folder, so the OFX writer gets
    // those ids. Every other format is built without them.
    if (format == ExportFormat::Ofx)
        return std::make_unique<OfxWriter>(TransactionIds::overFoldersOf(pageFiles, options));
    return ExportWriter::create(format);
}

QString writeEach(const ExportSummary &summary, int total, const PageAt &pageAt, ExportWriter &writer,
                  QIODevice &output, const ExportRun::Progress &progress, const MarkCleared &markCleared)
{
    const auto put = [&output](const QByteArray &bytes) {
        // An empty chunk counts as written. A writer may return nothing for a page, as the journal
        // writer does until end.
        return bytes.isEmpty() || writeFully(output, bytes.constData(), bytes.size());
    };
    const QString writeError = QStringLiteral("the export could not be written: %1");
    if (!put(writer.begin(summary)))
        return writeError.arg(output.errorString());
    std::optional<Decimal> previousLast;
    for (int i = 0; i < total; ++i) {
        // Progress is asked before each page with the count done so far. For 3 pages it sees
        // (0,3), (1,3), (2,3), and then (3,3) after end.
        if (progress && !progress(i, total))
            return QStringLiteral("the export was stopped");
        QString error;
        std::optional<PageTransactions> page = pageAt(i, &error);
        if (!page)
            return error;
        // Rows are marked cleared before the writer sees the page, so its output shows them.
        if (markCleared)
            markCleared(*page);
        if (!put(writer.page(*page, previousLast)))
            return writeError.arg(output.errorString());
        // Each page's last balance is handed to the next page. The first page gets none.
        previousLast = page->lastBalance;
    }
    if (!put(writer.end()))
        return writeError.arg(output.errorString());
    if (progress)
        progress(total, total);
    return {};
}

} // namespace

ExportSummary ExportRun::summaryOf(const PageSequence &history)
{
    ExportSummary summary;
    summary.currency = currencyCode();
    for (const PageSummary &page : history.pages())
        takeInDates(summary, page.firstDate, page.lastDate);
    if (!history.pages().isEmpty())
        summary.finalBalance = history.pages().last().lastBalance;
    return summary;
}

QString ExportRun::write(const PageSequence &history, ExportFormat format, QIODevice &output,
                         const Progress &progress, const MarkCleared &markCleared)
{
    // A read counts as failed only when it sets an error; that error text is returned unchanged by
    // writeEach.
    const PageAt pageAt = [&history](int index, QString *error) -> std::optional<PageTransactions> {
        PageReading reading = history.readPage(index, error);
        if (!error->isEmpty())
            return std::nullopt;
        return std::move(reading.page);
    };
    QStringList pageFiles;
    for (const PageSummary &page : history.pages())
        pageFiles.append(page.source.filePath);
    const std::unique_ptr<ExportWriter> writer = writerFor(format, pageFiles, history.options());
    return writeEach(summaryOf(history), int(history.pages().size()), pageAt, *writer, output, progress, markCleared);
}

QString ExportRun::writeFile(const PageSequence &history, ExportFormat format, const QString &fileName,
                             const Progress &progress, const MarkCleared &markCleared)
{
    const int total = int(history.pages().size());
    return ExportOutput::write(
        fileName, history.inputFiles(), [&](QIODevice &file) { return write(history, format, file, progress, markCleared); },
        [&] { return !progress || progress(0, total); });
}

ExportSummary ExportRun::summaryOf(const QVector<PageTransactions> &pages)
{
    ExportSummary summary;
    summary.currency = currencyCode();
    for (const PageTransactions &page : pages)
        takeInDates(summary, page.firstDate(), page.lastDate());
    if (!pages.isEmpty())
        summary.finalBalance = pages.last().lastBalance;
    return summary;
}

QString ExportRun::writePagesFile(const QVector<PageTransactions> &pages, ExportFormat format, const QString &fileName,
                                  const PageReader::Options &options, const MarkCleared &markCleared)
{
    // Pages already in memory cannot fail to read, so the error is never set.
    const PageAt pageAt = [&pages](int index, QString *) -> std::optional<PageTransactions> { return pages.at(index); };
    QStringList inputs;
    // Pages with no file path are left out of both the overwrite check and the OFX ids.
    for (const PageTransactions &page : pages)
        if (!page.filePath.isEmpty())
            inputs.append(page.filePath);
    const std::unique_ptr<ExportWriter> writer = writerFor(format, inputs, options);
    return ExportOutput::write(fileName, inputs, [&](QIODevice &file) {
        // No progress is passed here, so this export cannot be stopped part way.
        return writeEach(summaryOf(pages), int(pages.size()), pageAt, *writer, file, {}, markCleared);
    });
}

} // namespace quillane
