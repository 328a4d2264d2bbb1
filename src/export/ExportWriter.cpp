/*
 * Maps each format to its command-line name, its file extension and a fresh writer. The name
 * serves as the extension too, so Journal gives "journal" for both.
 */
#include "export/ExportWriter.h"

#include "export/CsvWriter.h"
#include "export/JournalWriter.h"
#include "export/OfxWriter.h"
#include "export/QifWriter.h"

namespace quillane {

QString exportFormatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::Ofx:
        return QStringLiteral("ofx");
    case ExportFormat::Qif:
        return QStringLiteral("qif");
    case ExportFormat::Journal:
        return QStringLiteral("journal");
    }
    return {};
}

std::optional<ExportFormat> exportFormatFromName(const QString &name)
{
    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Ofx, ExportFormat::Qif, ExportFormat::Journal})
        if (exportFormatName(format) == name.toLower())
            return format;
    return std::nullopt;
}

QString exportFormatExtension(ExportFormat format)
{
    return exportFormatName(format);
}

std::unique_ptr<ExportWriter> ExportWriter::create(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv:
        return std::make_unique<CsvWriter>();
    case ExportFormat::Ofx:
        // This OFX writer is built without transaction ids; ExportRun builds its own with ids over
        // the pages' folders.
        return std::make_unique<OfxWriter>();
    case ExportFormat::Qif:
        return std::make_unique<QifWriter>();
    case ExportFormat::Journal:
        return std::make_unique<JournalWriter>();
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

} // namespace quillane
