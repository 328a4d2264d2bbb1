/*
 * Parses CSV bytes with libcsv in strict mode. The bytes go in one line at a time, so a line
 * counter in a Collector can tag each finished row with the line it ends on. Two callbacks gather
 * raw byte fields into rows. After parsing, the whole input is checked once for UTF-8, and every
 * cell is decoded the same way. parseHead cuts long input at its last line break within the limit
 * and drops any error that falls on or after the last kept line, where a quoted field cut in half
 * would fail.
 */
#include "statements/CsvTable.h"

#include "statements/StatementText.h"

#include <csv.h>

namespace quillane {
namespace {

// Shared by libcsv's callbacks and the feeding loop: the fields of the row in progress, the
// finished rows, and the line each row ended on. parse advances line before each chunk it feeds.
struct Collector {
    QList<QByteArray> fields;
    QList<QList<QByteArray>> rows;
    QList<int> rowLines;
    int line = 0;
};

void onField(void *data, std::size_t length, void *context)
{
    auto *collector = static_cast<Collector *>(context);
    collector->fields.append(QByteArray(static_cast<const char *>(data), qsizetype(length)));
}

void onRowEnd(int, void *context)
{
    auto *collector = static_cast<Collector *>(context);
    // Moving and then clearing leaves fields empty for the next row, whatever state the move left
    // it in.
    collector->rows.append(std::move(collector->fields));
    collector->rowLines.append(collector->line);
    collector->fields.clear();
}

// Only the blank is padding around a field; a tab may be the delimiter.
int isBlank(unsigned char c)
{
    return c == CSV_SPACE;
}

} // namespace

CsvTable CsvTable::parseHead(const QByteArray &bytes, char delimiter, qsizetype maxBytes)
{
    if (bytes.size() <= maxBytes)
        return parse(bytes, delimiter);
    const QByteArray head = bytes.left(maxBytes);
    const qsizetype lastBreak = head.lastIndexOf('\n');
    // With no line break inside the cap (lastBreak < 0), the whole head is parsed as it is.
    CsvTable table = parse(lastBreak < 0 ? head : head.left(lastBreak + 1), delimiter);
    // A quoted field still open where the head was cut is no fault of the file.
    if (!table.error.isEmpty() && table.errorLine >= head.left(lastBreak + 1).count('\n')) {
        table.error.clear();
        table.errorLine = 0;
    }
    return table;
}

CsvTable CsvTable::parse(const QByteArray &input, char delimiter)
{
    const QByteArray bytes = withoutByteOrderMark(input);
    CsvTable table;
    csv_parser parser;
    // CSV_STRICT_FINI makes csv_fini fail on a quoted field still open at the end of input instead
    // of accepting it.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        table.error = QStringLiteral("the CSV reader could not start");
        return table;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    csv_set_space_func(&parser, isBlank);

    Collector collector;
    bool failed = false;
    // Fed a line at a time so each row knows the line it ends on.
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // A last line without a break runs to the end of the bytes.
        end = end < 0 ? bytes.size() : end + 1;
        ++collector.line;
        const std::size_t length = std::size_t(end - start);
        // csv_parse returns how many bytes it consumed; fewer than given means a parse error, and
        // collector.line still names the line it happened on.
        if (csv_parse(&parser, bytes.constData() + start, length, onField, onRowEnd, &collector) != length) {
            failed = true;
            break;
        }
        start = end;
    }
    // csv_fini flushes a final row that has no trailing newline; it is skipped once a line has
    // already failed.
    if (!failed && csv_fini(&parser, onField, onRowEnd, &collector) != 0)
        failed = true;
    if (failed) {
        table.errorLine = collector.line;
        table.error = csv_error(&parser) == CSV_EPARSE
            ? QStringLiteral("a quoted field is not closed, or a quote stands inside an unquoted field")
            : QStringLiteral("the CSV reader failed (%1)").arg(QString::fromLatin1(csv_strerror(csv_error(&parser))));
    }
    // Rows collected before a failure are still turned into the table below.
    csv_free(&parser);

    // The encoding is chosen once for the whole file, so one invalid UTF-8 byte anywhere sends
    // every cell through Windows-1252.
    const bool utf8 = isValidUtf8(bytes);
    table.rows.reserve(collector.rows.size());
    for (qsizetype r = 0; r < collector.rows.size(); ++r) {
        CsvRow row;
        row.line = collector.rowLines[r];
        row.cells.reserve(collector.rows[r].size());
        for (const QByteArray &field : std::as_const(collector.rows[r]))
            row.cells << (utf8 ? QString::fromUtf8(field) : windows1252Text(field));
        table.rows.append(std::move(row));
    }
    return table;
}

} // namespace quillane
