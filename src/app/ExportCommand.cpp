/*
 * Runs the export command. It parses the arguments after "export" into a format, an output file, a
 * date order and page paths, collects the page sources, and checks the output file before any page
 * is read. It then scans the pages in sequence, reads their cleared marks in that page order, and
 * writes the export to the file or to standard output. Problems found in pages and in cleared
 * marks are listed on standard error only after a successful write, and they turn the exit status
 * to 1. A failure anywhere before or during writing returns 2 and lists nothing else.
 */
#include "app/ExportCommand.h"

#include "app/CommandArguments.h"
#include "app/CommandOutput.h"
#include "export/ExportOutput.h"
#include "export/ExportRun.h"
#include "statements/ExportClearedMarks.h"

#include <QFile>

#include <optional>

namespace quillane {
namespace {

// Filled in field by field while parsing; a non-empty error means parsing stopped there, so any
// later field may still hold its default.
struct ExportArguments {
    std::optional<ExportFormat> format;
    QString output;
    std::optional<DateOrder> dateOrder;
    QStringList paths;
    QString error;
};

ExportArguments parseExport(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption format(QStringLiteral("format"), {}, QStringLiteral("FORMAT"));
    const QCommandLineOption output(QStringList {QStringLiteral("o"), QStringLiteral("output")}, {}, QStringLiteral("FILE"));
    parser.addOptions({format, output});
    CommandArguments::addDateOrderOptions(parser);
    CommandArguments command(parser);
    command.setMissingValueText(QStringLiteral("format"),
                                QStringLiteral("--format needs a value: csv, ofx, qif or journal"));
    command.setMissingValueText(QStringLiteral("output"), QStringLiteral("--output needs a file name"));
    // Both names of the option get the text, since either may be the one given without a value.
    command.setMissingValueText(QStringLiteral("o"), QStringLiteral("--output needs a file name"));

    ExportArguments parsed;
    if (!command.parse(QStringLiteral("export"), arguments)) {
        parsed.error = command.error();
        return parsed;
    }
    if (parser.isSet(format)) {
        const QString name = parser.values(format).constLast(); // the last one given wins
        parsed.format = exportFormatFromName(name);
        if (!parsed.format) {
            parsed.error = QStringLiteral("unknown format \"%1\": use csv, ofx, qif or journal").arg(name);
            return parsed;
        }
    }
    if (parser.isSet(output)) {
        parsed.output = parser.values(output).constLast();
        // An explicitly empty value such as --output= is refused here rather than taken to mean
        // standard output.
        if (parsed.output.isEmpty()) {
            parsed.error = QStringLiteral("--output needs a file name");
            return parsed;
        }
    }
    if (!command.readDateOrder(parsed.dateOrder)) {
        parsed.error = command.error();
        return parsed;
    }
    parsed.paths = parser.positionalArguments();
    // The missing format is reported ahead of the missing paths, so with neither given the user
    // hears about the format first.
    if (!parsed.format)
        parsed.error = QStringLiteral("say which format: --format csv, ofx, qif or journal");
    else if (parsed.paths.isEmpty())
        parsed.error = QStringLiteral("name at least one page file or folder");
    return parsed;
}

} // namespace

int runExportCommand(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    const ExportArguments parsed = parseExport(arguments);
    if (!parsed.error.isEmpty())
        return commandFailure(err, parsed.error + QStringLiteral("\nTry 'quillane --help'."));

    PageReader::Options options;
    // Without --day-first or --month-first, the date order follows the locale held in the default
    // reader options.
    options.dateOrder = parsed.dateOrder.value_or(dateOrderOf(options.locale));
    const PageSourceList sources = collectPageSources(parsed.paths);
    if (!sources.error.isEmpty())
        return commandFailure(err, sources.error);
    if (!parsed.output.isEmpty()) {
        // Refused before a page is read: no reason to read 10,000 pages first.
        const ExportOutput output = ExportOutput::inspect(parsed.output, filesOf(sources.sources));
        if (output.way() == ExportOutput::Way::Refused)
            return commandFailure(err, output.error());
    }
    const PageSequence sequence = PageSequence::scan(sources.sources, options);
    if (!sequence.ok())
        return commandFailure(err, sequence.error());

    QStringList pageFiles;
    for (const PageSummary &page : sequence.pages())
        pageFiles.append(page.source.filePath);
    // The cleared marks are read from the page files in the order the scan put them, not in the
    // order the paths were given.
    const ClearedMarking cleared = readClearedMarking(pageFiles);
    QString error;
    if (!parsed.output.isEmpty()) {
        error = ExportRun::writeFile(sequence, *parsed.format, parsed.output, {}, cleared.mark);
    } else {
        // Flushed before standard output is wrapped in an unbuffered QFile, so text already
        // waiting in the C stream comes out ahead of the export instead of after it.
        std::fflush(out);
        QFile output;
        if (!output.open(out, QIODevice::WriteOnly | QIODevice::Unbuffered))
            return commandFailure(err, QStringLiteral("standard output cannot be written: %1").arg(output.errorString()));
        error = ExportRun::write(sequence, *parsed.format, output, {}, cleared.mark);
    }
    if (!error.isEmpty())
        return commandFailure(err, error);

    // Page problems and cleared-mark problems are merged into one list; any entry makes the exit
    // status 1 even though the export was written.
    const QVector<PageProblem> problems = sequence.problems() + cleared.problems;
    for (const PageProblem &problem : problems)
        printText(err, oneLine(problem.text()) + QLatin1Char('\n'));
    return problems.isEmpty() ? kCommandDone : kCommandDoneWithProblems;
}

} // namespace quillane
