#include "export/ExportRun.h"

#include "export/OfxWriter.h"
#include "export/TransactionIds.h"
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
    return code.size() == 3 ? code : QStringLiteral("USD");
}

// The summary's dates widened to take in a page's (a page without dates adds none).
void takeInDates(ExportSummary &summary, QDate first, QDate last)
{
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
    if (format == ExportFormat::Ofx)
        return std::make_unique<OfxWriter>(TransactionIds::overFoldersOf(pageFiles, options));
    return ExportWriter::create(format);
}

QString writeEach(const ExportSummary &summary, int total, const PageAt &pageAt, ExportWriter &writer,
                  QIODevice &output, const ExportRun::Progress &progress)
{
    const auto put = [&output](const QByteArray &bytes) {
        return bytes.isEmpty() || writeFully(output, bytes.constData(), bytes.size());
    };
    const QString writeError = QStringLiteral("the export could not be written: %1");
    if (!put(writer.begin(summary)))
        return writeError.arg(output.errorString());
    std::optional<Decimal> previousLast;
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total))
            return QStringLiteral("the export was stopped");
        QString error;
        const std::optional<PageTransactions> page = pageAt(i, &error);
        if (!page)
            return error;
        if (!put(writer.page(*page, previousLast)))
            return writeError.arg(output.errorString());
        previousLast = page->lastBalance;
    }
    if (!put(writer.end()))
        return writeError.arg(output.errorString());
    if (progress)
        progress(total, total);
    return {};
}

// Written whole or not at all: on any failure the file is left as it was.
QString writeAtomically(const QString &fileName, const std::function<QString(QIODevice &)> &write)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: cannot be written: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
    const QString error = write(file);
    if (!error.isEmpty()) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return QStringLiteral("%1: cannot be written: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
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
                             const Progress &progress)
{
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
    return writeEach(summaryOf(history), int(history.pages().size()), pageAt, *writer, output, progress);
}

QString ExportRun::writeFile(const PageSequence &history, ExportFormat format, const QString &fileName,
                                 const Progress &progress)
{
    return writeAtomically(fileName, [&](QIODevice &file) { return write(history, format, file, progress); });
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
                                  const PageReader::Options &options)
{
    const PageAt pageAt = [&pages](int index, QString *) -> std::optional<PageTransactions> { return pages.at(index); };
    QStringList pageFiles;
    for (const PageTransactions &page : pages)
        pageFiles.append(page.filePath);
    const std::unique_ptr<ExportWriter> writer = writerFor(format, pageFiles, options);
    return writeAtomically(fileName, [&](QIODevice &file) {
        return writeEach(summaryOf(pages), int(pages.size()), pageAt, *writer, file, {});
    });
}

} // namespace quillane
