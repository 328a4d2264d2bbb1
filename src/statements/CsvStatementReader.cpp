#include "statements/CsvStatementReader.h"

#include "common/AmountReading.h"
#include "statements/StatementAssembly.h"
#include "statements/StatementFile.h"

namespace quillane {
namespace {

constexpr int kHeaderSearchRows = 30;

struct FoundHeader {
    CsvLayout layout;
    CsvTable table;
};

std::optional<FoundHeader> findHeader(const QByteArray &bytes)
{
    for (const char delimiter : {',', ';', '\t'}) {
        CsvTable table = CsvTable::parse(bytes, delimiter);
        const qsizetype searched = std::min<qsizetype>(table.rows.size(), kHeaderSearchRows);
        for (qsizetype r = 0; r < searched; ++r) {
            std::optional<CsvLayout> layout = layoutFromHeader(table.rows[r].cells);
            if (!layout)
                continue;
            layout->delimiter = delimiter;
            layout->skipLines = r == 0 ? 0 : table.rows[r - 1].line;
            layout->hasHeader = true;
            return FoundHeader{*layout, std::move(table)};
        }
    }
    return std::nullopt;
}

// The first row of the table itself (past the skipped lines and the header).
qsizetype firstDataRow(const CsvTable &table, const CsvLayout &layout)
{
    qsizetype r = 0;
    while (r < table.rows.size() && table.rows[r].line <= layout.skipLines)
        ++r;
    return layout.hasHeader ? r + 1 : r;
}

QStringList columnCells(const CsvTable &table, qsizetype from, int column)
{
    QStringList cells;
    if (column < 0)
        return cells;
    for (qsizetype r = from; r < table.rows.size(); ++r)
        if (column < table.rows[r].cells.size() && !table.rows[r].cells[column].trimmed().isEmpty())
            cells << table.rows[r].cells[column];
    return cells;
}

bool allDatesRead(const QStringList &cells, DateOrder order)
{
    for (const QString &cell : cells)
        if (!readDate(cell, order).readsInOrder())
            return false;
    return true;
}

bool allAmountsRead(const QStringList &cells, DecimalMark mark)
{
    for (const QString &cell : cells)
        if (!readAmount(cell, mark).isReadable())
            return false;
    return true;
}

// Like a person would: the order under which every date reads, the chosen one when both do.
void guessDateOrderAndMark(CsvLayout &layout, const CsvTable &table, qsizetype from, DateOrder preferred)
{
    const QStringList dates = columnCells(table, from, layout.dateColumn);
    const DateOrder other = preferred == DateOrder::DayFirst ? DateOrder::MonthFirst : DateOrder::DayFirst;
    layout.dateOrder = !allDatesRead(dates, preferred) && allDatesRead(dates, other) ? other : preferred;

    QStringList amounts;
    for (const int column : {layout.amountColumn, layout.debitColumn, layout.creditColumn, layout.balanceColumn})
        amounts << columnCells(table, from, column);
    const bool point = allAmountsRead(amounts, DecimalMark::Point);
    const bool comma = allAmountsRead(amounts, DecimalMark::Comma);
    layout.decimalComma = point == comma ? layout.delimiter == ';' : comma;
}

QString columnRole(const CsvLayout &layout, int column)
{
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
    const QString &path;
    DecimalMark mark;
    QString failure;

    QString cell(const CsvRow &row, int column) const
    {
        return column >= 0 ? row.cells[column].trimmed() : QString();
    }

    std::optional<Decimal> amountIn(const CsvRow &row, int column, bool *blank = nullptr)
    {
        const QString text = cell(row, column);
        const AmountReading reading = readAmount(text, mark);
        if (blank)
            *blank = reading.isBlank();
        if (reading.isUnreadable()) {
            failure = statementError(path, row.line,
                                     QStringLiteral("the %1 \"%2\" does not read: %3")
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
        if (!debit->isZero() && !credit->isZero()) {
            failure = statementError(path, row.line, QStringLiteral("the row has both a debit and a credit"));
            return std::nullopt;
        }
        if (debitBlank && creditBlank) {
            failure = statementError(path, row.line, QStringLiteral("the row has neither a debit nor a credit"));
            return std::nullopt;
        }
        if (!debit->isZero())
            return debit->isNegative() ? debit : debit->negated();
        return credit;
    }

    std::optional<StatementTransaction> transaction(const CsvRow &row)
    {
        if (row.cells.size() <= layout.widestColumn()) {
            const int missing = layout.widestColumn();
            failure = statementError(path, row.line,
                                     QStringLiteral("the row has %1 columns, but the layout reads column %2 (%3); "
                                                    "the layout does not fit this file")
                                         .arg(row.cells.size())
                                         .arg(missing + 1)
                                         .arg(columnRole(layout, missing)));
            return std::nullopt;
        }
        StatementTransaction transaction;
        transaction.line = row.line;
        const QString dateText = cell(row, layout.dateColumn);
        const DateReading date = readDate(dateText, layout.dateOrder);
        if (!date.readsInOrder()) {
            failure = statementError(path, row.line,
                                     date.isBlank() ? QStringLiteral("the row has no date") : date.reason);
            return std::nullopt;
        }
        transaction.date = date.date;
        std::optional<Decimal> amount;
        if (layout.amountColumn >= 0) {
            bool blank = false;
            amount = amountIn(row, layout.amountColumn, &blank);
            if (amount && blank) {
                failure = statementError(path, row.line, QStringLiteral("the row has no amount"));
                return std::nullopt;
            }
        } else {
            amount = debitCredit(row);
        }
        if (!amount)
            return std::nullopt;
        transaction.amount = *amount;
        transaction.payee = cell(row, layout.descriptionColumn);
        transaction.memo = cell(row, layout.memoColumn);
        transaction.checkNumber = cell(row, layout.checkNumberColumn);
        return transaction;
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

std::optional<CsvLayout> CsvStatementReader::layoutFromContent(const QByteArray &bytes, DateOrder preferredOrder)
{
    std::optional<FoundHeader> found = findHeader(bytes);
    if (!found)
        return std::nullopt;
    guessDateOrderAndMark(found->layout, found->table, firstDataRow(found->table, found->layout), preferredOrder);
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
    if (options.csvLayout) {
        layout = *options.csvLayout;
        const QString problem = layout.problem();
        if (!problem.isEmpty())
            return StatementResult::failure(statementError(path, 0, problem));
        table = CsvTable::parse(bytes, layout.delimiter);
    } else {
        std::optional<FoundHeader> found = findHeader(bytes);
        if (!found) {
            CsvTable plain = CsvTable::parse(bytes, ',');
            if (!plain.error.isEmpty())
                return StatementResult::failure(statementError(path, plain.errorLine, plain.error));
            return StatementResult::failure(statementError(
                path, 0,
                QStringLiteral("no row names the columns (Date; Description or Payee; Amount, or Debit and "
                               "Credit); choose a layout for this bank's files")));
        }
        layout = found->layout;
        table = std::move(found->table);
        guessDateOrderAndMark(layout, table, firstDataRow(table, layout), options.dateOrder);
    }
    if (!table.error.isEmpty())
        return StatementResult::failure(statementError(path, table.errorLine, table.error));

    Statement statement;
    RowReader reader{layout, path, layout.decimalComma ? DecimalMark::Comma : DecimalMark::Point, {}};
    std::optional<Decimal> firstBalance;
    std::optional<Decimal> lastBalance;
    for (qsizetype r = firstDataRow(table, layout); r < table.rows.size(); ++r) {
        const CsvRow &row = table.rows[r];
        if (isBlankRow(row))
            continue;
        std::optional<StatementTransaction> transaction = reader.transaction(row);
        if (!transaction)
            return StatementResult::failure(reader.failure);
        if (layout.balanceColumn >= 0) {
            bool blank = true;
            const std::optional<Decimal> balance = reader.amountIn(row, layout.balanceColumn, &blank);
            if (!balance)
                return StatementResult::failure(reader.failure);
            if (!blank) {
                if (!firstBalance)
                    firstBalance = balance;
                lastBalance = balance;
            }
        }
        statement.transactions.append(*transaction);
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
    return StatementResult::success(std::move(statement));
}

} // namespace quillane
