/*
 * Runs the reconcile command. It parses the arguments after "reconcile", reads the register pages
 * of one folder, and reads a bank statement file, with CSV layouts taken from the program's
 * settings. It matches the statement's bookings with the register entries and computes the
 * worksheet. It then prints one report to standard output covering matched, bank-only,
 * register-only and ambiguous items, and hints for the difference. Bad arguments or any reading
 * failure return 2. A statement that does not balance still gets its report, but it returns 1 and
 * is never recorded. Only a balanced statement with --record is appended to the folder's
 * reconciliation record.
 */
#include "app/ReconcileCommand.h"

#include "app/CommandArguments.h"
#include "app/CommandOutput.h"
#include "common/AmountReading.h"
#include "common/AppInfo.h"
#include "statements/CsvLayoutStore.h"
#include "statements/FolderRegister.h"
#include "statements/ReconcileWorksheet.h"
#include "statements/ReconciliationRecord.h"
#include "statements/StatementReader.h"

#include <QFileInfo>
#include <QSettings>

namespace quillane {
namespace {

// closingBalance stays unset unless --closing-balance is given; the statement's own closing
// balance is then used instead.
struct ReconcileArguments {
    QString statement;
    std::optional<Decimal> closingBalance;
    QString layout;
    std::optional<DateOrder> dateOrder;
    bool record = false;
    QString folder;
    QString error;
};

ReconcileArguments parseReconcile(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption statement(QStringLiteral("statement"), {}, QStringLiteral("FILE"));
    const QCommandLineOption closing(QStringLiteral("closing-balance"), {}, QStringLiteral("AMOUNT"));
    const QCommandLineOption layout(QStringLiteral("layout"), {}, QStringLiteral("NAME"));
    const QCommandLineOption record(QStringLiteral("record"));
    parser.addOptions({statement, closing, layout, record});
    CommandArguments::addDateOrderOptions(parser);
    CommandArguments command(parser);
    command.setMissingValueText(QStringLiteral("statement"), QStringLiteral("--statement needs a file name"));
    command.setMissingValueText(QStringLiteral("closing-balance"), QStringLiteral("--closing-balance needs an amount"));
    command.setMissingValueText(QStringLiteral("layout"), QStringLiteral("--layout needs the name of a saved layout"));

    ReconcileArguments parsed;
    if (!command.parse(QStringLiteral("reconcile"), arguments)) {
        parsed.error = command.error();
        return parsed;
    }
    // A missing --statement leaves this empty; it is reported only after the other options have
    // been checked.
    parsed.statement = parser.value(statement);
    if (parser.isSet(closing)) {
        const QString text = parser.value(closing);
        const AmountReading reading = readAmount(text);
        // Only an amount read as Readable is accepted; every other kind of reading gives the same
        // error, quoting the text as given.
        if (reading.kind != AmountReading::Kind::Readable) {
            parsed.error = QStringLiteral("--closing-balance \"%1\" is not an amount").arg(text);
            return parsed;
        }
        parsed.closingBalance = reading.value;
    }
    // Empty means no layout was named; savedLayout then looks nothing up.
    parsed.layout = parser.value(layout);
    if (!command.readDateOrder(parsed.dateOrder)) {
        parsed.error = command.error();
        return parsed;
    }
    parsed.record = parser.isSet(record);
    // Exactly one folder is required; none and two or more give the same message.
    const QStringList folders = parser.positionalArguments();
    if (parsed.statement.isEmpty())
        parsed.error = QStringLiteral("say which statement: --statement FILE");
    else if (folders.size() != 1)
        parsed.error = QStringLiteral("name the one folder that holds the register pages");
    else
        parsed.folder = folders.first();
    return parsed;
}

QString money(Decimal amount)
{
    // Every amount in the report is printed with two decimal places.
    return amount.toString(2);
}

QString bookingLine(const StatementTransaction &booking)
{
    // The amount is right-justified in 10 columns; rightJustified does not truncate, so a longer
    // amount pushes the rest of the line right. The check number and payee come from the statement
    // file and pass through oneLine.
    QString line = QStringLiteral("  %1  %2").arg(booking.date.toString(Qt::ISODate), money(booking.amount).rightJustified(10));
    if (!booking.checkNumber.isEmpty())
        line += QStringLiteral("  #%1").arg(oneLine(booking.checkNumber));
    if (!booking.payee.isEmpty())
        line += QStringLiteral("  \"%1\"").arg(oneLine(booking.payee));
    return line;
}

QString entryLine(const RegisterEntry &entry)
{
    // Besides the date and amount, an entry shows its page file and row so it can be found in the
    // register.
    QString line = QStringLiteral("  %1  %2").arg(entry.date.toString(Qt::ISODate), money(entry.amount).rightJustified(10));
    if (!entry.checkNumber.isEmpty())
        line += QStringLiteral("  #%1").arg(oneLine(entry.checkNumber));
    line += QStringLiteral("  %1 row %2").arg(oneLine(entry.pageFile)).arg(entry.row);
    if (!entry.description.isEmpty())
        line += QStringLiteral("  \"%1\"").arg(oneLine(entry.description));
    return line;
}

QString worksheetText(const Worksheet &sheet, QDate end)
{
    // Labels are padded to 42 columns and amounts to 12; a longer label is not cut and shifts its
    // amount right.
    const auto row = [](const QString &label, Decimal amount) {
        return QStringLiteral("  %1%2\n").arg(label.leftJustified(42), money(amount).rightJustified(12));
    };
    QString text = QStringLiteral("Worksheet\n");
    text += row(QStringLiteral("Closing balance on the statement"), sheet.closingBalance);
    text += row(QStringLiteral("+ Deposits in transit (%1)").arg(sheet.depositsInTransitCount), sheet.depositsInTransit);
    text += row(QStringLiteral("- Outstanding payments (%1)").arg(sheet.outstandingPaymentsCount), sheet.outstandingPayments);
    text += row(QStringLiteral("= Adjusted bank balance"), sheet.adjustedBankBalance);
    text += row(QStringLiteral("Register balance on %1").arg(end.toString(Qt::ISODate)), sheet.registerBalance);
    text += row(QStringLiteral("Difference"), sheet.difference);
    return text;
}

// The program's settings file, where the window keeps the layouts it saves.
QSettings programSettings()
{
    // kApplicationTitle is passed as the organization name, so this reads the same native store
    // for every command run by the same user.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kApplicationTitle));
}

// The three outcomes are: an empty name gives nullopt with error untouched; an unknown name gives
// nullopt and sets error; a known name gives its layout. Callers tell the first two apart only by
// the error text.
std::optional<CsvLayout> savedLayout(const QString &name, QString *error)
{
    if (name.isEmpty())
        return std::nullopt;
    QSettings settings = programSettings();
    std::optional<CsvLayout> layout = CsvLayoutStore(settings).layout(name);
    if (!layout)
        *error = QStringLiteral("no saved CSV layout is named \"%1\"").arg(name);
    return layout;
}

} // namespace

int runReconcileCommand(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    const ReconcileArguments parsed = parseReconcile(arguments);
    if (!parsed.error.isEmpty())
        return commandFailure(err, parsed.error + QStringLiteral("\nTry 'quillane reconcile --help'."));

    PageReader::Options pageOptions;
    pageOptions.dateOrder = parsed.dateOrder.value_or(dateOrderOf(pageOptions.locale));
    const FolderRegister folder = FolderRegister::read(parsed.folder, pageOptions);
    if (!folder.error.isEmpty())
        return commandFailure(err, folder.error);
    // Each file left out of the folder is reported on standard error but neither stops the run nor
    // changes the exit status.
    for (const QString &skipped : folder.skipped)
        printText(err, QStringLiteral("quillane: left out: %1\n").arg(oneLine(skipped)));

    StatementReadOptions readOptions;
    // The statement is read with the same date order as the register pages.
    readOptions.dateOrder = pageOptions.dateOrder;
    QString error;
    readOptions.csvLayout = savedLayout(parsed.layout, &error);
    if (!error.isEmpty())
        return commandFailure(err, error);
    // Saved layouts are loaded only when no layout was named; a named layout is used as it is.
    if (!readOptions.csvLayout) {
        // A CSV whose header names no columns reads with the layout saved for files of its shape.
        QSettings settings = programSettings();
        readOptions.savedCsvLayouts = CsvLayoutStore(settings).all();
    }
    const StatementResult read = readStatementFile(parsed.statement, readOptions);
    if (!read.ok())
        return commandFailure(err, read.error);
    const Statement &statement = *read.statement;
    // A --closing-balance given on the command line takes precedence over the one the statement
    // holds.
    const std::optional<Decimal> closing = parsed.closingBalance ? parsed.closingBalance : statement.closingBalance;
    if (!closing)
        return commandFailure(err, QStringLiteral("%1: the statement holds no closing balance: give it with "
                                                  "--closing-balance AMOUNT")
                                       .arg(parsed.statement));
    const QString lastAccount = folder.lastAccountId();
    // A warning only when both account ids are known and differ; the reconciliation goes on
    // regardless.
    if (!lastAccount.isEmpty() && !statement.accountId.isEmpty() && lastAccount != statement.accountId)
        printText(err, QStringLiteral("quillane: warning: the statement is for account %1, the folder's last "
                                      "reconciliation for account %2\n")
                           .arg(oneLine(statement.accountId), oneLine(lastAccount)));

    // The indices in the match result are positions in this vector and in folder.entries; the
    // report looks every item up with at() on them.
    const QVector<StatementTransaction> bookings(statement.transactions.cbegin(), statement.transactions.cend());
    // The ids of bookings seen before are passed in, so those bookings are counted under Seen
    // before by the report.
    const MatchResult result = StatementMatching::match(bookings, folder.entries, folder.marks.seenIds(), statement.lastDate);
    // The register balance is taken at the statement's last date, the same date the register-only
    // section runs up to.
    const Decimal registerBalance = ReconcileWorksheet::registerBalanceAt(folder.pages, statement.lastDate);
    const Worksheet sheet = ReconcileWorksheet::compute(*closing, registerBalance, result, bookings, folder.entries);

    QString text = QStringLiteral("Statement %1").arg(oneLine(QFileInfo(parsed.statement).fileName()));
    if (!statement.accountId.isEmpty())
        text += QStringLiteral(", account %1").arg(oneLine(statement.accountId));
    text += QStringLiteral(", %1 to %2\n\n")
                .arg(statement.firstDate.toString(Qt::ISODate), statement.lastDate.toString(Qt::ISODate));
    text += worksheetText(sheet, statement.lastDate);
    text += QStringLiteral("\nMatched, to be marked cleared (%1)\n").arg(result.matched.size());
    // Each matched pair prints the register entry followed by the date of the bank booking it
    // matched.
    for (const MatchedPair &pair : result.matched)
        text += entryLine(folder.entries.at(pair.entry)) + QStringLiteral("  <- bank %1\n")
                    .arg(bookings.at(pair.statement).date.toString(Qt::ISODate));
    text += QStringLiteral("\nOnly in the bank, to add (%1)\n").arg(result.bankOnly.size());
    for (int booking : result.bankOnly)
        text += bookingLine(bookings.at(booking)) + QLatin1Char('\n');
    text += QStringLiteral("\nOnly in the register up to %1 (%2)\n")
                .arg(statement.lastDate.toString(Qt::ISODate))
                .arg(result.registerOnly.size());
    for (int entry : result.registerOnly)
        text += entryLine(folder.entries.at(entry)) + QLatin1Char('\n');
    // The ambiguous section appears only when there are ambiguous bookings; each booking is
    // followed by its candidate entries, indented one step further.
    if (!result.ambiguous.isEmpty()) {
        text += QStringLiteral("\nAmbiguous, to match by hand in the window (%1)\n").arg(result.ambiguous.size());
        for (const AmbiguousMatch &match : result.ambiguous) {
            text += bookingLine(bookings.at(match.statement)) + QStringLiteral(" could be:\n");
            for (int entry : match.candidates)
                text += QStringLiteral("  ") + entryLine(folder.entries.at(entry)) + QLatin1Char('\n');
        }
    }
    // Bookings seen before are only counted, not listed.
    if (!result.seenBefore.isEmpty())
        text += QStringLiteral("\nSeen before, taken in by an earlier reconciliation (%1)\n").arg(result.seenBefore.size());
    if (!sheet.hints.isEmpty()) {
        text += QStringLiteral("\nWhat may explain the difference\n");
        for (const WorksheetHint &hint : sheet.hints)
            text += QStringLiteral("  ") + oneLine(ReconcileWorksheet::hintText(hint, bookings, folder.entries)) + QLatin1Char('\n');
    }
    // sheet.balances() decides both this closing line and the exit status below.
    text += sheet.balances() ? QStringLiteral("\nThe statement balances.\n")
                             : QStringLiteral("\nThe statement does not balance: the difference is %1.\n")
                                   .arg(money(sheet.difference));
    printText(out, text);

    // An unbalanced statement returns 1 after the full report, and it is not recorded even with
    // --record.
    if (!sheet.balances())
        return kCommandDoneWithProblems;
    if (parsed.record) {
        const Reconciliation reconciliation = ReconciliationRecord::fromMatch(
            parsed.statement, statement, *closing, result, folder.entries, QDate::currentDate());
        const QString recordError = ReconciliationRecord::append(parsed.folder, reconciliation);
        // A failed append returns 2 even though the full report has already been printed to
        // standard output.
        if (!recordError.isEmpty())
            return commandFailure(err, recordError);
        printText(out, QStringLiteral("Recorded in %1.\n").arg(ReconciliationRecord::fileNameIn(parsed.folder)));
    }
    return kCommandDone;
}

} // namespace quillane
