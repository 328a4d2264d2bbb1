/*
 * Guesses a CSV layout from a file's first rows. findCsvHeader tries each delimiter until one of
 * the first 30 rows reads as a usual header. guessCsvLayout instead picks the delimiter under
 * which the most rows share one width, starts the table at the first such row, and either names
 * columns from it or finds the date column by content. Both lead into guessDateOrderAndMark.
 * csvFileShape and layoutForFileShape fingerprint a file so a saved layout is chosen for it
 * without asking.
 */
#include "statements/CsvLayoutGuess.h"

#include "common/AmountReading.h"

#include <QHash>

#include <algorithm>

namespace quillane {
namespace {

constexpr int kHeaderSearchRows = 30;
constexpr int kDateSearchRows = 10;
constexpr char kDelimiters[] = {',', ';', '\t'};

// Blank cells, and rows too short to reach the column, are left out, so they neither support nor
// rule out a guess.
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

// An empty list counts as all read, so a column with no values keeps the preferred order.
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

bool holdsADate(const QStringList &cells)
{
    // Only month-first is tried: the question is whether the row is data rather than a header, not
    // which order it uses.
    return std::any_of(cells.cbegin(), cells.cend(),
                       [](const QString &cell) { return readDate(cell.trimmed(), DateOrder::MonthFirst).isReadable(); });
}

// The number of cells most of the first rows have (more than one), and how many rows have it.
std::pair<qsizetype, int> commonWidth(const CsvTable &table)
{
    QHash<qsizetype, int> counts;
    const qsizetype searched = std::min<qsizetype>(table.rows.size(), kHeaderSearchRows);
    for (qsizetype r = 0; r < searched; ++r)
        if (table.rows[r].cells.size() > 1)
            ++counts[table.rows[r].cells.size()];
    std::pair<qsizetype, int> best {0, 0};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best.second || (it.value() == best.second && it.key() > best.first))
            best = {it.key(), it.value()};
    return best;
}

// The column every one of the first rows holds a date in.
int dateColumnOf(const CsvTable &table, qsizetype from)
{
    const qsizetype to = std::min<qsizetype>(table.rows.size(), from + kDateSearchRows);
    if (from >= to)
        return -1;
    // Only the first data row's columns are tried, and the leftmost column that reads as a date in
    // each of up to 10 rows wins.
    for (int column = 0; column < table.rows[from].cells.size(); ++column) {
        bool all = true;
        for (qsizetype r = from; r < to && all; ++r)
            all = column < table.rows[r].cells.size()
                && readDate(table.rows[r].cells[column].trimmed(), DateOrder::MonthFirst).isReadable();
        if (all)
            return column;
    }
    return -1;
}

} // namespace

std::optional<CsvHeaderFound> findCsvHeader(const QByteArray &bytes)
{
    for (const char delimiter : kDelimiters) {
        CsvTable table = CsvTable::parse(bytes, delimiter);
        if (!table.error.isEmpty())
            continue;
        const qsizetype searched = std::min<qsizetype>(table.rows.size(), kHeaderSearchRows);
        for (qsizetype r = 0; r < searched; ++r) {
            std::optional<CsvLayout> layout = layoutFromHeader(table.rows[r].cells);
            if (!layout)
                continue;
            layout->delimiter = delimiter;
            // skipLines is the line of the row before the header, not the row count; firstDataRow
            // compares row lines against it, so it lands on the header even when lines before it
            // hold no row.
            layout->skipLines = r == 0 ? 0 : table.rows[r - 1].line;
            layout->hasHeader = true;
            return CsvHeaderFound {*layout, std::move(table)};
        }
    }
    return std::nullopt;
}

qsizetype firstDataRow(const CsvTable &table, const CsvLayout &layout)
{
    qsizetype r = 0;
    while (r < table.rows.size() && table.rows[r].line <= layout.skipLines)
        ++r;
    // With a header, the table starts one row past the first unskipped row.
    return layout.hasHeader ? r + 1 : r;
}

void guessDateOrderAndMark(CsvLayout &layout, const CsvTable &table, DateOrder preferred)
{
    const qsizetype from = firstDataRow(table, layout);
    const QStringList dates = columnCells(table, from, layout.dateColumn);
    const DateOrder other = preferred == DateOrder::DayFirst ? DateOrder::MonthFirst : DateOrder::DayFirst;
    // If dates like "13/02" fail month-first but all read day-first, day-first is taken; if both
    // or neither read every date, the preferred order stays.
    layout.dateOrder = !allDatesRead(dates, preferred) && allDatesRead(dates, other) ? other : preferred;

    QStringList amounts;
    for (const int column : {layout.amountColumn, layout.debitColumn, layout.creditColumn, layout.balanceColumn})
        amounts << columnCells(table, from, column);
    const bool point = allAmountsRead(amounts, DecimalMark::Point);
    const bool comma = allAmountsRead(amounts, DecimalMark::Comma);
    // When both marks read every amount, or neither does, a semicolon delimiter is taken to mean
    // decimal commas; otherwise the one mark that reads all amounts wins.
    layout.decimalComma = point == comma ? layout.delimiter == ';' : comma;
}

CsvLayout guessCsvLayout(const QByteArray &bytes, DateOrder preferred)
{
    CsvLayout layout;
    layout.dateOrder = preferred;
    CsvTable table;
    std::pair<qsizetype, int> best {0, 0};
    for (const char delimiter : kDelimiters) {
        CsvTable parsed = CsvTable::parseHead(bytes, delimiter, kCsvHeadBytes);
        const std::pair<qsizetype, int> width = commonWidth(parsed);
        // Strict comparison means that on a full tie the earlier delimiter in comma, semicolon,
        // tab order is kept.
        if (width.second > best.second || (width.second == best.second && width.first > best.first)) {
            best = width;
            layout.delimiter = delimiter;
            table = std::move(parsed);
        }
    }
    // No delimiter split any row into two or more cells, so only the delimiter and the preferred
    // order are set.
    if (best.first == 0)
        return layout;
    qsizetype first = 0;
    while (first < table.rows.size() && table.rows[first].cells.size() != best.first)
        ++first;
    // Blank lines before the table count among those skipped, as a person counts them.
    layout.skipLines = first == 0 ? 0 : table.rows[first].line - 1;
    // A lone row of the common width is taken as data, never as a header.
    layout.hasHeader = first + 1 < table.rows.size() && !holdsADate(table.rows[first].cells);
    if (layout.hasHeader) {
        // columnsNamedIn builds a fresh layout, so the delimiter, skipped lines and header flag
        // found above are copied into it; dateOrder is set again below.
        CsvLayout named = columnsNamedIn(table.rows[first].cells);
        named.delimiter = layout.delimiter;
        named.skipLines = layout.skipLines;
        named.hasHeader = true;
        layout = named;
    }
    // When no header names a date column, the date column is found by content, starting at the
    // first data row.
    if (layout.dateColumn < 0)
        layout.dateColumn = dateColumnOf(table, firstDataRow(table, layout));
    guessDateOrderAndMark(layout, table, preferred);
    return layout;
}

QString csvFileShape(const QByteArray &bytes, const CsvLayout &layout)
{
    const CsvTable table = CsvTable::parseHead(bytes, layout.delimiter, kCsvHeadBytes);
    // Without the header flag, firstDataRow stops at the first row past the skipped lines, which
    // is the header itself when the layout has one.
    CsvLayout noHeader = layout;
    noHeader.hasHeader = false;
    const qsizetype first = firstDataRow(table, noHeader);
    if (first >= table.rows.size())
        return {};
    const QStringList &cells = table.rows[first].cells;
    if (!layout.hasHeader)
        return QStringLiteral("%1 columns").arg(cells.size());
    QStringList names;
    // Cells are lowercased with their spacing collapsed, so changes in case or blanks do not
    // change the shape.
    for (const QString &cell : cells)
        names << cell.simplified().toLower();
    return QStringLiteral("header: %1").arg(names.join(QStringLiteral(" | ")));
}

std::optional<CsvLayout> layoutForFileShape(const QByteArray &bytes, const QVector<CsvLayout> &layouts)
{
    for (const CsvLayout &layout : layouts)
        if (!layout.fileShape.isEmpty() && layout.problem().isEmpty() && csvFileShape(bytes, layout) == layout.fileShape)
            return layout;
    return std::nullopt;
}

} // namespace quillane
