/*
 * Reads a bank's CSV statement into bookings. readBytes first picks a layout: the caller's, else a
 * header row recognized in the file, else a saved layout whose file shape matches. When none
 * applies, it fails and asks for a layout. RowReader turns each non-blank data row into a booking,
 * keeping the line and reason of a row that fails. The balance column supplies the closing
 * balance. preview runs the same RowReader over the file's head so each row shows how a layout
 * reads it.
 */
#include "statements/CsvStatementReader.h"

#include "common/AmountReading.h"
#include "statements/CsvLayoutGuess.h"
#include "statements/StatementAssembly.h"
#include "statements/StatementFile.h"

namespace quillane {
namespace {

QString columnRole(const CsvLayout &layout, int column)
{
    // When one column serves two roles, the role listed first names it in messages.
    const std::pair<int, const char *> roles[] = {
        {layout.dateColumn, "date"},       {layout.descriptionColumn, "description"},
        {layout.memoColumn, "memo"},       {layout.amountColumn, "amount"},
        {layout.debitColumn, "debit"},     {layout.creditColumn, "credit"},
        {layout.checkNumberColumn, "check number"}, {layout.balanceColumn, "balance"}};
    for (const auto &[at, role] : roles)
        if (at == column)
            return QString::fromLatin1(role);
    return {};
}

struct RowReader {
    const CsvLayout &layout;
    DecimalMark mark;
    int failureLine = 0;
    QString failureReason;

    // Returns false so that callers can write "return fail(...)".
    bool fail(const CsvRow &row, const QString &reason)
    {
        failureLine = row.line;
        failureReason = reason;
        return false;
    }

    QString failure(const QString &path) const { return statementError(path, failureLine, failureReason); }

    QString cell(const CsvRow &row, int column) const
    {
        // read checks that the row is wider than widestColumn before any cell is taken, so every
        // column the layout names is in range; -1 gives an empty string.
        return column >= 0 ? row.cells[column].trimmed() : QString();
    }

    std::optional<Decimal> amountIn(const CsvRow &row, int column, bool *blank = nullptr)
    {
        const QString text = cell(row, column);
        const AmountReading reading = readAmount(text, mark);
        // The blank flag lets each caller decide whether a blank cell is allowed; an unreadable
        // cell fails here whatever the caller wants.
        if (blank)
            *blank = reading.isBlank();
        if (reading.isUnreadable()) {
            fail(row, QStringLiteral("the %1 \"%2\" does not read: %3")
                          .arg(columnRole(layout, column), text, reading.reason));
            return std::nullopt;
        }
        return reading.value;
    }

    // Debit and credit columns: money out is written without a sign.
    std::optional<Decimal> debitCredit(const CsvRow &row)
    {
        bool debitBlank = true;
        bool creditBlank = true;
        const std::optional<Decimal> debit = amountIn(row, layout.debitColumn, &debitBlank);
        if (!debit)
            return std::nullopt;
        const std::optional<Decimal> credit = amountIn(row, layout.creditColumn, &creditBlank);
        if (!credit)
            return std::nullopt;
        // A zero counts as no entry: debit 0.00 with credit 25.00 passes and gives +25.00.
        if (!debit->isZero() && !credit->isZero()) {
            fail(row, QStringLiteral("the row has both a debit and a credit"));
            return std::nullopt;
        }
        if (debitBlank && creditBlank) {
            fail(row, QStringLiteral("the row has neither a debit nor a credit"));
            return std::nullopt;
        }
        // Debits become money out: "40.00" gives -40.00, and a debit already written as "-40.00"
        // is kept as it is.
        if (!debit->isZero())
            return debit->isNegative() ? debit : debit->negated();
        return credit;
    }

    // The row's booking and its balance (empty when the cell is blank or
    // there is no balance column); false, with why, when the row does not read.
    bool read(const CsvRow &row, StatementTransaction &transaction, std::optional<Decimal> &balance)
    {
        // A 3-cell row under a layout whose balance column is 4 fails as "the row has 3 columns,
        // but the layout reads column 5 (balance)".
        if (row.cells.size() <= layout.widestColumn()) {
            const int missing = layout.widestColumn();
            return fail(row, QStringLiteral("the row has %1 columns, but the layout reads column %2 (%3); "
                                            "the layout does not fit this file")
                                 .arg(row.cells.size())
                                 .arg(missing + 1)
                                 .arg(columnRole(layout, missing)));
        }
        transaction.line = row.line;
        const QString dateText = cell(row, layout.dateColumn);
        const DateReading date = readDate(dateText, layout.dateOrder);
        if (!date.readsInOrder())
            return fail(row, date.isBlank() ? QStringLiteral("the row has no date")
                                            : statementDateProblem(dateText, date, layout.dateOrder));
        transaction.date = date.date;
        std::optional<Decimal> amount;
        if (layout.amountColumn >= 0) {
            bool blank = false;
            amount = amountIn(row, layout.amountColumn, &blank);
            // A blank amount reads without error but is still refused; an unreadable one has
            // already recorded its reason in amountIn.
            if (amount && blank)
                return fail(row, QStringLiteral("the row has no amount"));
        } else {
            amount = debitCredit(row);
        }
        // The reason was already recorded by amountIn or debitCredit.
        if (!amount)
            return false;
        transaction.amount = *amount;
        transaction.payee = cell(row, layout.descriptionColumn);
        transaction.memo = cell(row, layout.memoColumn);
        transaction.checkNumber = cell(row, layout.checkNumberColumn);
        // Cleared on every call, so a row without a balance never carries over the previous row's.
        balance.reset();
        if (layout.balanceColumn >= 0) {
            bool blank = true;
            balance = amountIn(row, layout.balanceColumn, &blank);
            if (!balance)
                return false;
            // A blank balance cell is allowed and gives no balance for the row.
            if (blank)
                balance.reset();
        }
        return true;
    }
};

bool isBlankRow(const CsvRow &row)
{
    for (const QString &cell : row.cells)
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

// Only a header in the file leads to a layout here; no guessing by content or shape.
std::optional<CsvLayout> CsvStatementReader::layoutFromContent(const QByteArray &bytes, DateOrder preferredOrder)
{
    std::optional<CsvHeaderFound> found = findCsvHeader(bytes);
    if (!found)
        return std::nullopt;
    guessDateOrderAndMark(found->layout, found->table, preferredOrder);
    return found->layout;
}

StatementResult CsvStatementReader::read(const QString &path, const StatementReadOptions &options) const
{
    return parseStatementBytes(path, [&](const QByteArray &bytes) { return readBytes(bytes, path, options); });
}

StatementResult CsvStatementReader::readBytes(const QByteArray &bytes, const QString &path,
                                              const StatementReadOptions &options)
{
    CsvLayout layout;
    CsvTable table;
    QString savedLayout; // the name of the saved layout the file's shape chose
    std::optional<CsvLayout> chosen = options.csvLayout;
    std::optional<CsvHeaderFound> found;
    // A header found in the file outranks saved layouts; file shapes are matched only when no row
    // reads as a header.
    if (!chosen) {
        found = findCsvHeader(bytes);
        if (!found) {
            chosen = layoutForFileShape(bytes, options.savedCsvLayouts);
            if (chosen)
                savedLayout = chosen->name;
        }
    }
    if (chosen) {
        layout = *chosen;
        const QString problem = layout.problem();
        if (!problem.isEmpty())
            return StatementResult::failure(statementError(path, 0, problem));
        table = CsvTable::parse(bytes, layout.delimiter);
    } else if (found) {
        layout = found->layout;
        table = std::move(found->table);
        // Date order and decimal mark are guessed only for a layout found from the header; a
        // chosen layout keeps its own.
        guessDateOrderAndMark(layout, table, options.dateOrder);
    } else {
        // Parsed with commas only so that a malformed file reports its own error before asking for
        // a layout.
        CsvTable plain = CsvTable::parse(bytes, ',');
        if (!plain.error.isEmpty())
            return StatementResult::failure(statementError(path, plain.errorLine, plain.error));
        StatementResult failure = StatementResult::failure(statementError(
            path, 0,
            QStringLiteral("no row names the columns (Date; Description or Payee; Amount, or Debit and "
                           "Credit); choose a layout for this bank's files")));
        // needsCsvLayout tells the caller that choosing a layout may let the file be read.
        failure.needsCsvLayout = true;
        return failure;
    }
    if (!table.error.isEmpty())
        return StatementResult::failure(statementError(path, table.errorLine, table.error));

    Statement statement;
    RowReader reader {layout, layout.decimalComma ? DecimalMark::Comma : DecimalMark::Point, 0, {}};
    std::optional<Decimal> firstBalance;
    std::optional<Decimal> lastBalance;
    // Blank rows anywhere in the table are skipped, not failed.
    for (qsizetype r = firstDataRow(table, layout); r < table.rows.size(); ++r) {
        const CsvRow &row = table.rows[r];
        if (isBlankRow(row))
            continue;
        StatementTransaction transaction;
        std::optional<Decimal> balance;
        if (!reader.read(row, transaction, balance))
            return StatementResult::failure(reader.failure(path));
        // Rows without a balance leave the first and last balances unchanged.
        if (balance) {
            if (!firstBalance)
                firstBalance = balance;
            lastBalance = balance;
        }
        statement.transactions.append(transaction);
        // Progress is reported after every 4096 bookings and once at the end; a false return stops
        // reading.
        if (options.progress && statement.transactions.size() % 4096 == 0
            && !options.progress(statement.transactions.size()))
            return StatementResult::stopped();
    }
    if (options.progress && !options.progress(statement.transactions.size()))
        return StatementResult::stopped();
    if (statement.transactions.isEmpty())
        return StatementResult::failure(statementError(path, 0, QStringLiteral("the statement holds no bookings")));
    // Newest-first files end with the oldest row; the closing balance is the newest row's.
    const bool newestFirst = statement.transactions.first().date > statement.transactions.last().date;
    statement.closingBalance = newestFirst ? firstBalance : lastBalance;
    completeStatement(statement);
    StatementResult result = StatementResult::success(std::move(statement));
    // Empty unless a saved layout was chosen by the file's shape.
    result.csvLayoutName = savedLayout;
    return result;
}

CsvPreview CsvStatementReader::preview(const QByteArray &bytes, const CsvLayout &layout, int maxRows)
{
    CsvPreview preview;
    const CsvTable table = CsvTable::parseHead(bytes, layout.delimiter, kCsvHeadBytes);
    const QString problem = layout.problem();
    RowReader reader {layout, layout.decimalComma ? DecimalMark::Comma : DecimalMark::Point, 0, {}};
    for (qsizetype r = firstDataRow(table, layout); r < table.rows.size() && preview.rows.size() < maxRows; ++r) {
        const CsvRow &row = table.rows[r];
        if (isBlankRow(row))
            continue;
        CsvPreviewRow shown;
        shown.line = row.line;
        shown.cells = row.cells;
        StatementTransaction transaction;
        std::optional<Decimal> balance;
        // A layout problem is shown on every row instead of reading it, and again as the preview's
        // error.
        if (!problem.isEmpty()) {
            shown.problem = problem;
        } else if (!reader.read(row, transaction, balance)) {
            // Each failing row overwrites failureReason, so every row shows its own reason and
            // reading goes on.
            shown.problem = reader.failureReason;
        } else {
            shown.date = transaction.date;
            shown.amount = transaction.amount.toString(2);
            shown.description = transaction.payee;
            shown.memo = transaction.memo;
            shown.checkNumber = transaction.checkNumber;
            shown.balance = balance ? balance->toString(2) : QString();
        }
        preview.rows.append(shown);
    }
    // A parse error in the table takes precedence over the layout's problem.
    if (!table.error.isEmpty())
        preview.error = QStringLiteral("line %1: %2").arg(table.errorLine).arg(table.error);
    else if (!problem.isEmpty())
        preview.error = problem;
    return preview;
}

} // namespace quillane
