#pragma once

#include "pages/DateReading.h"
#include "statements/CsvLayout.h"
#include "statements/Statement.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace quillane {

// Called now and then with the number of bookings read so far; returning
// false stops the reading, which then ends "cancelled". Called on the
// reading thread.
using StatementProgress = std::function<bool(qint64 transactionsRead)>;

struct StatementReadOptions {
    // How numeric dates read where the file does not say (QIF, a CSV's layout
    // may say otherwise). A CSV read without a layout tries this order first.
    DateOrder dateOrder = DateOrder::MonthFirst;
    // A CSV's layout; without one, the header row must name the columns.
    std::optional<CsvLayout> csvLayout;
    // Without one, and without a header that names the columns, the layout
    // among these made for files of this one's shape.
    QVector<CsvLayout> savedCsvLayouts;
    StatementProgress progress;
};

enum class StatementFormat { Ofx, Qif, Csv, Unknown };

// One reader per format. Readers may be used from any thread; OFX reading
// can take long for big files and belongs on a worker.
class StatementReader {
public:
    virtual ~StatementReader() = default;
    virtual StatementResult read(const QString &path, const StatementReadOptions &options) const = 0;
};

// The format by the file's first bytes (and, for CSV, its name).
StatementFormat statementFormatOf(const QByteArray &head, const QString &path);
std::unique_ptr<StatementReader> statementReaderFor(StatementFormat format);

// Detects the format and reads; every failure names the file.
StatementResult readStatementFile(const QString &path, const StatementReadOptions &options = {});

} // namespace quillane
