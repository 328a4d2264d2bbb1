/*
 * Writes the whole page history as one export through a format-specific writer: a header made from
 * a summary, each page in order, then a footer. summaryOf gives the currency, the earliest and
 * latest page dates and the last page's closing balance. write() reads one page at a time and
 * hands the writer the previous page's last balance. It stops at the first write failure, page
 * read error or refused progress, and returns that message; an empty string means success.
 * writeFile wraps this in a QSaveFile, so the target is replaced only once everything has been
 * written.
 */
#include "history/HistoryExport.h"

#include "fieldfile/WholeFileWrite.h"

#include <QIODevice>
#include <QDir>
#include <QLocale>
#include <QSaveFile>

namespace quillane {
namespace {

QString currencyCode()
{
    const QString code = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    // A locale without a three-letter ISO code falls back to USD.
    return code.size() == 3 ? code : QStringLiteral("USD");
}

} // namespace

ExportSummary HistoryExport::summaryOf(const PageHistory &history)
{
    ExportSummary summary;
    summary.currency = currencyCode();
    for (const PageSummary &page : history.pages()) {
        // Pages without a first date do not widen the span.
        if (!page.firstDate.isValid())
            continue;
        if (!summary.firstDate.isValid() || page.firstDate < summary.firstDate)
            summary.firstDate = page.firstDate;
        if (!summary.lastDate.isValid() || page.lastDate > summary.lastDate)
            summary.lastDate = page.lastDate;
    }
    // The final balance is the last page's, in the history's page order, whether or not that page
    // has a date.
    if (!history.pages().isEmpty())
        summary.finalBalance = history.pages().last().lastBalance;
    return summary;
}

QString HistoryExport::write(const PageHistory &history, ExportFormat format, QIODevice &output,
                             const Progress &progress)
{
    const std::unique_ptr<ExportWriter> writer = ExportWriter::create(format);
    const auto put = [&output](const QByteArray &bytes) {
        // An empty chunk counts as written, so a writer may return nothing for a step.
        return bytes.isEmpty() || writeFully(output, bytes.constData(), bytes.size());
    };
    const QString writeError = QStringLiteral("the export could not be written: %1");
    if (!put(writer->begin(summaryOf(history))))
        return writeError.arg(output.errorString());
    std::optional<Decimal> previousLast;
    const int total = int(history.pages().size());
    for (int i = 0; i < total; ++i) {
        // Progress is asked before each page with the pages done and the total; false stops the
        // export. It is told total of total once at the end.
        if (progress && !progress(i, total))
            return QStringLiteral("the export was stopped");
        QString error;
        const PageReading reading = history.readPage(i, &error);
        if (!error.isEmpty())
            return error;
        if (!put(writer->page(reading.page, previousLast)))
            return writeError.arg(output.errorString());
        // Set after the page is written, so each page sees only the balance before it; the first
        // page sees none.
        previousLast = reading.page.lastBalance;
    }
    if (!put(writer->end()))
        return writeError.arg(output.errorString());
    if (progress)
        progress(total, total);
    return {};
}

QString HistoryExport::writeFile(const PageHistory &history, ExportFormat format, const QString &fileName,
                                 const Progress &progress)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: cannot be written: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
    const QString error = write(history, format, file, progress);
    if (!error.isEmpty()) {
        // Nothing is committed, so an existing file keeps its contents when the export fails.
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return QStringLiteral("%1: cannot be written: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
    return {};
}

} // namespace quillane
