/*
 * Picks a statement reader for a file and runs it. readStatementFile reads at most the first 4096
 * bytes, and statementFormatOf classifies them, by content first and then by file suffix.
 * statementReaderFor turns the format into a new reader, and that reader reads the whole file from
 * its path. A CSV layout in the options makes an otherwise unknown file CSV, and an unreadable or
 * unrecognised file gives a failure result instead of a reader.
 */
#include "statements/StatementReader.h"

#include "statements/CsvStatementReader.h"
#include "statements/OfxStatementReader.h"
#include "statements/QifStatementReader.h"
#include "statements/StatementFile.h"
#include "statements/StatementText.h"

#include <QFile>
#include <QFileInfo>

namespace quillane {

StatementFormat statementFormatOf(const QByteArray &head, const QString &path)
{
    // Content signatures win over the suffix, so a .txt whose first line is "!Type:Bank" reads as
    // QIF. The byte-order mark and leading whitespace are removed first so that they cannot hide a
    // signature.
    const QByteArray start = withoutByteOrderMark(head).trimmed();
    const QByteArray upper = start.left(4096).toUpper();
    if (upper.startsWith("OFXHEADER") || upper.startsWith("<?XML") || upper.startsWith("<OFX")
        || upper.contains("<OFX>"))
        return StatementFormat::Ofx;
    if (upper.startsWith("!TYPE") || upper.startsWith("!ACCOUNT") || upper.startsWith("!OPTION")
        || upper.startsWith("!CLEAR"))
        return StatementFormat::Qif;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ofx") || suffix == QLatin1String("qfx"))
        return StatementFormat::Ofx;
    if (suffix == QLatin1String("qif"))
        return StatementFormat::Qif;
    // Only the .txt case uses this hint: a .txt with no comma, semicolon or tab in its first 4096
    // bytes stays Unknown.
    const bool looksDelimited = upper.contains(',') || upper.contains(';') || upper.contains('\t');
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("tsv")
        || (suffix == QLatin1String("txt") && looksDelimited))
        return StatementFormat::Csv;
    return StatementFormat::Unknown;
}

std::unique_ptr<StatementReader> statementReaderFor(StatementFormat format)
{
    switch (format) {
    case StatementFormat::Ofx:
        return std::make_unique<OfxStatementReader>();
    case StatementFormat::Qif:
        return std::make_unique<QifStatementReader>();
    case StatementFormat::Csv:
        return std::make_unique<CsvStatementReader>();
    case StatementFormat::Unknown:
        break;
    }
    return nullptr;
}

StatementResult readStatementFile(const QString &path, const StatementReadOptions &options)
{
    QString error;
    QFile file(path);
    QByteArray head;
    // When the file cannot be opened, readStatementBytes supplies the error to return. If it
    // succeeds instead, head stays empty, and only the name and the options decide the format.
    if (file.open(QIODevice::ReadOnly))
        head = file.read(4096);
    else if (!readStatementBytes(path, &error))
        return StatementResult::failure(error);
    StatementFormat format = statementFormatOf(head, path);
    if (format == StatementFormat::Unknown && options.csvLayout)
        format = StatementFormat::Csv;
    const std::unique_ptr<StatementReader> reader = statementReaderFor(format);
    if (!reader)
        return StatementResult::failure(statementError(
            path, 0, QStringLiteral("this is not a bank statement this program reads (OFX, QFX, QIF or CSV)")));
    return reader->read(path, options);
}

} // namespace quillane
