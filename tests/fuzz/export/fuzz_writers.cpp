// libFuzzer target for the four export writers: a page whose file name and
// texts are the input, written in every format, must come out as exactly one
// record per row and nothing else, whatever the name or the texts hold.
#include "../pages/FuzzPageInput.h"

#include "export/CsvWriter.h"
#include "export/JournalWriter.h"
#include "export/LineText.h"
#include "export/OfxWriter.h"
#include "export/QifWriter.h"

#include <QRegularExpression>
#include <QSet>

#include <csv.h>

#include <algorithm>

#include <cstdlib>

using namespace quillane;

namespace {

// An abort makes libFuzzer keep the input as a crash, in any build.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Builds the whole file as a one-page export would: the summary holds the page's first and last
// dates and its last balance, then begin, page and end are joined.
QByteArray written(ExportWriter &writer, const PageTransactions &page, const std::optional<Decimal> &previous)
{
    ExportSummary summary;
    summary.firstDate = page.firstDate();
    summary.lastDate = page.lastDate();
    summary.finalBalance = page.lastBalance;
    return writer.begin(summary) + writer.page(page, previous) + writer.end();
}

// Only the line feed, the one line end the writers use, may stand between
// the texts of a line-based format.
QStringList lines(const QByteArray &bytes)
{
    // A missing final line feed aborts; with it present, the split always ends in an empty string,
    // which removeLast drops.
    const QString text = QString::fromUtf8(bytes);
    check(text.endsWith(QLatin1Char('\n')));
    for (QChar c : text)
        check(c == QLatin1Char('\n') || !isControlCharacter(c));
    QStringList result = text.split(QLatin1Char('\n'));
    result.removeLast();
    return result;
}

// Cells of the record being parsed collect in current until csvRecord moves them into records.
struct CsvCount {
    QVector<QStringList> records;
    QStringList current;
};

// A libcsv field callback; data is the CsvCount handed to csv_parse, and the cell bytes are
// decoded as UTF-8.
void csvField(void *field, std::size_t size, void *data)
{
    static_cast<CsvCount *>(data)->current.append(QString::fromUtf8(static_cast<const char *>(field), qsizetype(size)));
}

void csvRecord(int, void *data)
{
    auto *count = static_cast<CsvCount *>(data);
    count->records.append(count->current);
    count->current.clear();
}

void checkCsv(const QByteArray &bytes, const PageTransactions &page)
{
    // In strict mode bad quoting stops csv_parse early, which the byte count below catches, and an
    // unclosed quote at the end makes csv_fini fail.
    csv_parser parser;
    check(csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) == 0);
    // Cells as a spreadsheet gets them: libcsv would trim blanks around them.
    csv_set_space_func(&parser, [](unsigned char) { return 0; });
    CsvCount count;
    check(csv_parse(&parser, bytes.constData(), std::size_t(bytes.size()), csvField, csvRecord, &count)
          == std::size_t(bytes.size()));
    check(csv_fini(&parser, csvField, csvRecord, &count) == 0);
    csv_free(&parser);
    // The header, an opening line where the page has a dated row, then a record per row.
    const bool opens = std::any_of(page.transactions.cbegin(), page.transactions.cend(),
                                   [](const RegisterTransaction &t) { return t.date.isValid(); });
    // For example, three transactions, one note and a dated row give 1 + 1 + 3 + 1 = 6 records.
    check(count.records.size() == 1 + (opens ? 1 : 0) + page.transactions.size() + page.notes.size());
    // A cell starting with one of these characters could be read as a formula by a spreadsheet.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    for (const QStringList &record : count.records) {
        check(record.size() == 10);
        // This also holds for the header, so its last cell must be empty, "yes" or "cleared".
        check(record.last().isEmpty() || record.last() == QLatin1String("yes") || record.last() == QLatin1String("cleared"));
        for (int text : {1, 2, 6}) // check number, description, page
            check(record.at(text).isEmpty() || !formulaStarts.contains(record.at(text).front()));
    }
}

void checkJournal(const QByteArray &bytes, const PageTransactions &page, bool opening)
{
    // A description may be blank or start with blanks, never with "(" or ";".
    static const QRegularExpression header(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\*)?( \\([^()]*\\))?( +[^ (;][^;]*| *)$"));
    static const QSet<QString> accounts {JournalWriter::kAccount, JournalWriter::kExpenses, JournalWriter::kIncome,
                                         JournalWriter::kOpening};
    qsizetype headers = 0;
    for (const QString &line : lines(bytes)) {
        // Blank lines, comments and account or commodity directives are skipped; indented lines
        // are postings, and every other line must be a transaction header.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1String("    ;"))
            || line.startsWith(QLatin1String("account ")) || line.startsWith(QLatin1String("commodity ")))
            continue;
        if (line.startsWith(QLatin1String("    "))) {
            // The account is the text between the indent and the next four-space gap.
            check(accounts.contains(line.mid(4).section(QLatin1String("    "), 0, 0)));
            continue;
        }
        // For example "2026-01-05 * (101) Rent" matches: an ISO date, an optional cleared mark, an
        // optional code without parentheses, then a description with no ';'.
        check(header.match(line).hasMatch());
        ++headers;
    }
    // One header per transaction, plus one for the opening entry when asked for.
    check(headers == page.transactions.size() + (opening ? 1 : 0));
}

void checkQif(const QByteArray &bytes, const PageTransactions &page)
{
    const QStringList all = lines(bytes);
    check(all.value(0) == QLatin1String("!Type:Bank"));
    qsizetype records = 0;
    for (qsizetype i = 1; i < all.size(); ++i) {
        const QString &line = all.at(i);
        // After the type line, each line starts with a QIF code; a cleared mark may only be "C*",
        // and a lone "^" ends a record, so notes write none.
        check(!line.isEmpty() && QStringLiteral("DTCNPM^").contains(line.front()));
        check(line.front() != QLatin1Char('C') || line == QLatin1String("C*"));
        if (line.front() == QLatin1Char('^')) {
            check(line.size() == 1);
            ++records;
        }
    }
    check(records == page.transactions.size());
}

void checkOfx(const QByteArray &bytes, const PageTransactions &page)
{
    // Each body line is a single tag, or an element whose text has no angle brackets and whose
    // closing tag repeats the opening name (\2).
    static const QRegularExpression element(QStringLiteral("^(</?[A-Z0-9.]+>|<([A-Z0-9.]+)>[^<>]*</\\2>)$"));
    const QStringList all = lines(bytes);
    // The first empty line ends the header block; requiring body > 0 means at least one header
    // line comes before it.
    const qsizetype body = all.indexOf(QString());
    check(body > 0);
    qsizetype opened = 0;
    qsizetype closed = 0;
    for (qsizetype i = body + 1; i < all.size(); ++i) {
        check(element.match(all.at(i)).hasMatch());
        opened += all.at(i) == QLatin1String("<STMTTRN>");
        closed += all.at(i) == QLatin1String("</STMTTRN>");
    }
    // Each transaction needs exactly one opened and one closed STMTTRN.
    check(opened == page.transactions.size() && closed == opened);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // With one leading piece, the first piece is the file name and the rest fill the texts.
    const fuzz::PageInput input = fuzz::pageInput(data, size, 1);
    const QString name = input.pieces.value(0);
    PageReading reading = PageReader::read(input.texts, name, input.options);
    PageTransactions &page = reading.page;
    // The option byte is reused: 0x10 marks the page incomplete, 0x20 adds a fixed previous
    // balance, and bits 0 to 3, picked by row % 4, mark rows cleared (row 6 takes bit 2).
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    page.complete = !(flags & 0x10);
    const std::optional<Decimal> previous = flags & 0x20 ? std::optional<Decimal>(Decimal::fromUnits(12345, 2))
                                                        : std::nullopt;
    // Some rows cleared, as a reconciliation leaves them.
    for (RegisterTransaction &transaction : page.transactions)
        transaction.cleared = (flags >> (transaction.row % 4)) & 1;

    CsvWriter csv;
    checkCsv(written(csv, page, previous), page);
    JournalWriter journal;
    // The journal adds an opening entry only for a complete page with a dated row.
    checkJournal(written(journal, page, previous), page, page.complete && page.firstDate().isValid());
    QifWriter qif;
    checkQif(written(qif, page, previous), page);
    OfxWriter ofx;
    checkOfx(written(ofx, page, previous), page);
    return 0;
}
