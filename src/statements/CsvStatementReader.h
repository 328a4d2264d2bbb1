#pragma once

#include "statements/CsvTable.h"
#include "statements/StatementReader.h"

#include <optional>

namespace quillane {

// One row of a CSV as a layout reads it: the booking, or why the row does not read.
struct CsvPreviewRow {
    int line = 0;
    QStringList cells; // as they stand in the file
    QDate date;
    QString amount;
    QString description;
    QString memo;
    QString checkNumber;
    QString balance;
    QString problem; // empty when the row reads

    bool reads() const { return problem.isEmpty(); }
};

// The first rows of a CSV as a layout reads them, by the reader's own rules.
struct CsvPreview {
    QList<CsvPreviewRow> rows;
    QString error; // the layout reads nothing, or the file does not parse (with the line)
};

// A bank's CSV through a layout, or, without one, through a header row that
// names its columns in the usual ways; then the date order and the decimal
// mark are those under which every row reads (the chosen date order first).
// A file with no such header is read through the saved layout made for
// files of its shape, if there is one.
class CsvStatementReader : public StatementReader {
public:
    StatementResult read(const QString &path, const StatementReadOptions &options) const override;
    static StatementResult readBytes(const QByteArray &bytes, const QString &path, const StatementReadOptions &options);

    // The layout a header row gives the file, with the date order and decimal
    // mark its rows read in; nullopt when no row in its first lines names the
    // columns. What a layout dialog starts from.
    static std::optional<CsvLayout> layoutFromContent(const QByteArray &bytes, DateOrder preferredOrder);
    // The first maxRows rows of the table as the layout reads them; looks at
    // no more than the file's first lines.
    static CsvPreview preview(const QByteArray &bytes, const CsvLayout &layout, int maxRows);
};

} // namespace quillane
