// libFuzzer target for the QIF and CSV readers, and for the guess, preview
// and shape of a CSV layout. The first byte picks the reader and its
// options; the rest is the file. Any bytes must read or fail
// with a message, never crash or hang.
#include "StatementChecks.h"

#include "statements/CsvLayoutGuess.h"
#include "statements/CsvStatementReader.h"
#include "statements/QifStatementReader.h"

#include <cstdint>

using namespace quillane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    StatementReadOptions options;
    options.dateOrder = mode & 1 ? DateOrder::DayFirst : DateOrder::MonthFirst;
    const QString path = QStringLiteral("fuzz.input");
    switch ((mode >> 1) % 3) {
    case 0:
        checkStatement(QifStatementReader::readBytes(bytes, path, options));
        break;
    case 1: {
        checkStatement(CsvStatementReader::readBytes(bytes, path, options));
        // What the layout dialog starts from and shows, and the shape a layout keeps.
        const CsvLayout guess = guessCsvLayout(bytes, options.dateOrder);
        const CsvPreview preview = CsvStatementReader::preview(bytes, guess, 10);
        if (preview.rows.size() > 10)
            __builtin_trap();
        options.savedCsvLayouts = {guess};
        options.savedCsvLayouts.first().fileShape = csvFileShape(bytes, guess);
        checkStatement(CsvStatementReader::readBytes(bytes, path, options));
        break;
    }
    default: {
        // A layout from the mode's other bits: columns that may or may not fit.
        CsvLayout layout;
        layout.delimiter = mode & 8 ? ';' : mode & 16 ? '\t' : ',';
        layout.hasHeader = mode & 32;
        layout.skipLines = (mode >> 6) & 1;
        layout.decimalComma = mode & 128;
        layout.dateOrder = options.dateOrder;
        layout.dateColumn = 0;
        layout.descriptionColumn = 1;
        if (mode & 4) {
            layout.debitColumn = 2;
            layout.creditColumn = 3;
        } else {
            layout.amountColumn = 2;
            layout.balanceColumn = 3;
        }
        options.csvLayout = layout;
        checkStatement(CsvStatementReader::readBytes(bytes, path, options));
        break;
    }
    }
    return 0;
}
