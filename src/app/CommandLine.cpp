/*
 * Decides whether a start opens the windows or runs a command, and runs commands. startRequestOf
 * looks only at the raw argv: no arguments or a Qt window option keeps the default request, a
 * single existing file becomes the page to open, and anything else turns the windows off.
 * runCommandLine then parses only --help and --version at the top level, looks the first
 * positional word up in kCommands and hands the remaining words, with the output and error
 * streams, to that command's run. Its result is an exit status: kCommandDone, kCommandNothingDone,
 * or whatever the command returns.
 */
#include "app/CommandLine.h"

#include "app/CommandArguments.h"
#include "app/CommandOutput.h"
#include "app/ExportCommand.h"
#include "app/ReconcileCommand.h"

#include <QFileInfo>

#include <cstring>

namespace quillane {
namespace {

const char kUsage[] = "Usage: quillane [--help | --version]\n"
                      "       quillane [PAGE.cbk]\n"
                      "       quillane export --format csv|ofx|qif|journal [--output FILE]\n"
                      "                       [--day-first | --month-first] PAGE_OR_FOLDER...\n"
                      "       quillane reconcile --statement FILE [--closing-balance AMOUNT]\n"
                      "                       [--layout NAME] [--day-first | --month-first] [--record]\n"
                      "                       FOLDER\n"
                      "\n"
                      "Without arguments, Quillane opens its login window; with a page file, that\n"
                      "page opens once you are in.\n"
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
                      "2 nothing written.\n"
                      "\n"
                      "reconcile balances the register pages of FOLDER against a bank statement\n"
                      "(OFX, QFX, QIF or CSV) and prints the worksheet and what matched, what only\n"
                      "the bank booked and what is outstanding, with amounts to two decimals:\n"
                      "  --statement FILE          the statement to read\n"
                      "  --closing-balance AMOUNT  the statement's closing balance (needed for QIF\n"
                      "                            and CSV, which hold none)\n"
                      "  --layout NAME             a CSV layout saved in the reconcile window\n"
                      "  --record                  record a statement that balances, as Finish does\n"
                      "                            (without it nothing is written)\n"
                      "Exit status: 0 balances, 1 does not balance, 2 nothing could be done.\n";

struct Command {
    const char *name;
    // Gets the words after the command's name and returns the exit status.
    int (*run)(const QStringList &arguments, std::FILE *out, std::FILE *err);
};

// Lookup is by exact name, so a new command needs only an entry here.
constexpr Command kCommands[] = {
    {"export", runExportCommand},
    {"reconcile", runReconcileCommand},
};

const Command *commandNamed(const QString &name)
{
    // Linear search; null when no command has that name.
    for (const Command &command : kCommands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// Qt's own options for a windowed program: they still start the windows.
bool isWindowOption(const char *argument)
{
    static const char *const kOptions[] = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                           "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-reverse",
                                           "-session", "-display", "-geometry", "-style", "-stylesheet",
                                           "-widgetcount", "-nograb", "-dograb", "-sync"};
    // Exact comparison, so only these spellings keep the windows.
    for (const char *option : kOptions)
        if (std::strcmp(argument, option) == 0)
            return true;
    return false;
}

// --help anywhere among a command's options (not after "--").
bool asksForHelp(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // After "--" every word is a value, so a "--help" there is not a request for help.
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return true;
    }
    return false;
}

int usageFailure(std::FILE *err, const QString &message)
{
    // The message comes first, then the full usage, both on the error stream.
    commandFailure(err, message);
    printText(err, QStringLiteral("\n") + QString::fromLatin1(kUsage));
    return kCommandNothingDone;
}

} // namespace

StartRequest startRequestOf(int argc, char **argv)
{
    StartRequest request;
    // No arguments, or a first argument that is a Qt window option: the request stays as
    // constructed.
    if (argc < 2 || isWindowOption(argv[1]))
        return request;
    const QString first = QFile::decodeName(argv[1]);
    // Exactly one argument that names an existing file and does not start with "-": "quillane
    // page.cbk" records its absolute path.
    if (argc == 2 && !first.startsWith(QLatin1Char('-')) && QFileInfo(first).isFile()) {
        request.pageFile = QFileInfo(first).absoluteFilePath();
        return request;
    }
    // Everything else goes to runCommandLine instead of the windows.
    request.windows = false;
    return request;
}

int runCommandLine(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList {QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList {QStringLiteral("V"), QStringLiteral("version")});
    parser.addOptions({help, version});
    // Options after the first word are left to the command, so "quillane export --format csv" does
    // not fail here on --format.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    CommandArguments topLevel(parser);
    // The program's own name is dropped from the arguments and passed to parse as the command.
    if (!topLevel.parse(QStringLiteral("quillane"), arguments.mid(1)))
        return usageFailure(err, topLevel.error());
    const QStringList words = parser.positionalArguments();
    // --version is answered only when no command word follows.
    if (words.isEmpty() && parser.isSet(version)) {
        printText(out, QStringLiteral("quillane %1\n").arg(QStringLiteral(QUILLANE_VERSION)));
        return kCommandDone;
    }
    // No command word at all, or --help before one, prints the usage and succeeds.
    if (words.isEmpty() || parser.isSet(help)) {
        printText(out, QString::fromLatin1(kUsage));
        return kCommandDone;
    }
    const Command *command = commandNamed(words.first());
    if (!command) {
        const QString word = words.first();
        // A word naming an existing path is reported as not a page file, since such a word was
        // most likely meant as a page to open.
        return usageFailure(err, QFileInfo::exists(word)
                                     ? QStringLiteral("\"%1\" is not a page file to open").arg(word)
                                     : QStringLiteral("unknown command \"%1\"").arg(word));
    }
    const QStringList rest = words.mid(1);
    // Help asked after a command prints the whole usage and the command does not run.
    if (asksForHelp(rest)) {
        printText(out, QString::fromLatin1(kUsage));
        return kCommandDone;
    }
    return command->run(rest, out, err);
}

} // namespace quillane
