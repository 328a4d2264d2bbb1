#include "app/CommandLine.h"

#include "export/ExportRun.h"

#include <QFile>

#include <cstring>

namespace quillane {
namespace {

constexpr int kWritten = 0;
constexpr int kWrittenWithProblems = 1;
constexpr int kNothingWritten = 2;

const char kUsage[] = "Usage: quillane [--help | --version]\n"
                      "       quillane export --format csv|ofx|qif|journal [--output FILE]\n"
                      "                       [--day-first | --month-first] PAGE_OR_FOLDER...\n"
                      "\n"
                      "Without arguments, Quillane opens its login window.\n"
                      "\n"
                      "export writes register pages (.cbk files, or every .cbk file in a folder)\n"
                      "in another program's format, in the order of their first dates:\n"
                      "  csv      a spreadsheet table (RFC 4180)\n"
                      "  ofx      a bank statement for GnuCash, HomeBank, KMyMoney\n"
                      "  qif      Quicken interchange for GnuCash, HomeBank, KMyMoney\n"
                      "  journal  a plain-text journal for hledger and ledger\n"
                      "\n"
                      "Options:\n"
                      "  --format FORMAT   one of csv, ofx, qif, journal\n"
                      "  --output FILE     write to FILE (replaced whole) instead of standard output\n"
                      "  --day-first       read dates such as 3/4/2026 as 3 April\n"
                      "  --month-first     read dates such as 3/4/2026 as March 4\n"
                      "                    (default: the order of the system's locale)\n"
                      "  --help            show this help\n"
                      "  --version         show the version\n"
                      "\n"
                      "Problems (notes, unreadable dates or amounts, breaks between pages) go to\n"
                      "standard error. Exit status: 0 written, 1 written with problems,\n"
                      "2 nothing written.\n";

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

struct ExportArguments {
    std::optional<ExportFormat> format;
    QString output;
    std::optional<DateOrder> dateOrder;
    QStringList paths;
    QString error;
};

ExportArguments parseExport(const QStringList &arguments)
{
    ExportArguments parsed;
    bool optionsEnd = false;
    for (int i = 0; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        if (optionsEnd || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            parsed.paths.append(argument);
            continue;
        }
        QString value;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const bool hasValue = equals > 0;
        if (hasValue) {
            value = argument.mid(equals + 1);
            argument = argument.left(equals);
        }
        const auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= arguments.size())
                return false;
            value = arguments.at(++i);
            return true;
        };
        if (argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (argument == QLatin1String("--format")) {
            if (!takeValue()) {
                parsed.error = QStringLiteral("--format needs a value: csv, ofx, qif or journal");
                return parsed;
            }
            parsed.format = exportFormatFromName(value);
            if (!parsed.format) {
                parsed.error = QStringLiteral("unknown format \"%1\": use csv, ofx, qif or journal").arg(value);
                return parsed;
            }
        } else if (argument == QLatin1String("--output") || argument == QLatin1String("-o")) {
            if (!takeValue() || value.isEmpty()) {
                parsed.error = QStringLiteral("--output needs a file name");
                return parsed;
            }
            parsed.output = value;
        } else if (argument == QLatin1String("--day-first") || argument == QLatin1String("--month-first")) {
            const DateOrder order
                = argument == QLatin1String("--day-first") ? DateOrder::DayFirst : DateOrder::MonthFirst;
            if (parsed.dateOrder && *parsed.dateOrder != order) {
                parsed.error = QStringLiteral("--day-first and --month-first exclude each other");
                return parsed;
            }
            parsed.dateOrder = order;
        } else {
            parsed.error = QStringLiteral("unknown option \"%1\"").arg(arguments.at(i));
            return parsed;
        }
    }
    if (!parsed.format)
        parsed.error = QStringLiteral("say which format: --format csv, ofx, qif or journal");
    else if (parsed.paths.isEmpty())
        parsed.error = QStringLiteral("name at least one page file or folder");
    return parsed;
}

int fail(std::FILE *err, const QString &message)
{
    print(err, QStringLiteral("quillane: %1\n").arg(message));
    return kNothingWritten;
}

int runExport(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    const ExportArguments parsed = parseExport(arguments);
    if (!parsed.error.isEmpty())
        return fail(err, parsed.error + QStringLiteral("\nTry 'quillane --help'."));

    PageReader::Options options;
    options.dateOrder = parsed.dateOrder.value_or(dateOrderOf(options.locale));
    const PageSequence history = PageSequence::scanPaths(parsed.paths, options);
    if (!history.ok())
        return fail(err, history.error());

    QString error;
    if (!parsed.output.isEmpty()) {
        error = ExportRun::writeFile(history, *parsed.format, parsed.output);
    } else {
        std::fflush(out);
        QFile output;
        if (!output.open(out, QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(err, QStringLiteral("standard output cannot be written: %1").arg(output.errorString()));
        error = ExportRun::write(history, *parsed.format, output);
    }
    if (!error.isEmpty())
        return fail(err, error);

    const QVector<PageProblem> problems = history.problems();
    for (const PageProblem &problem : problems)
        print(err, problem.text() + QLatin1Char('\n'));
    return problems.isEmpty() ? kWritten : kWrittenWithProblems;
}

bool isOneOf(const char *argument, std::initializer_list<const char *> words)
{
    for (const char *word : words)
        if (std::strcmp(argument, word) == 0)
            return true;
    return false;
}

} // namespace

bool isCommandLineRun(int argc, char **argv)
{
    return argc > 1 && isOneOf(argv[1], {"export", "--help", "-h", "--version", "-V"});
}

int runCommandLine(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    const QString command = arguments.value(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        print(out, QString::fromLatin1(kUsage));
        return kWritten;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-V")) {
        print(out, QStringLiteral("quillane %1\n").arg(QStringLiteral(QUILLANE_VERSION)));
        return kWritten;
    }
    if (command == QLatin1String("export")) {
        const QStringList rest = arguments.mid(2);
        if (rest.contains(QLatin1String("--help")) || rest.contains(QLatin1String("-h"))) {
            print(out, QString::fromLatin1(kUsage));
            return kWritten;
        }
        return runExport(rest, out, err);
    }
    return fail(err, QStringLiteral("unknown command \"%1\"\nTry 'quillane --help'.").arg(command));
}

} // namespace quillane
