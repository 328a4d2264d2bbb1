#pragma once

#include "pages/PageTransactions.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace quillane {

enum class ExportFormat { Csv, Ofx, Qif, Journal };

// "csv", "ofx", "qif", "journal": the names the command line takes.
QString exportFormatName(ExportFormat format);
std::optional<ExportFormat> exportFormatFromName(const QString &name);
// The file name extension, without the dot.
QString exportFormatExtension(ExportFormat format);

// What a writer may need to know before the first page.
struct ExportSummary {
    QDate firstDate;
    QDate lastDate;
    Decimal finalBalance; // the last page's last balance
    QString currency = QStringLiteral("USD"); // ISO 4217 code, where a format names one
};

// One small writer per format, fed page by page in order. Each call returns
// the bytes to append (UTF-8), so a writer holds no more than one page.
class ExportWriter {
public:
    virtual ~ExportWriter() = default;

    virtual QByteArray begin(const ExportSummary &summary) = 0;
    // previousLastBalance: the page before's last balance; none for the first.
    virtual QByteArray page(const PageTransactions &page, const std::optional<Decimal> &previousLastBalance) = 0;
    virtual QByteArray end() = 0;

    static std::unique_ptr<ExportWriter> create(ExportFormat format);
};

} // namespace quillane
