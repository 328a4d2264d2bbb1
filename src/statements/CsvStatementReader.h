#pragma once

#include "statements/CsvTable.h"
#include "statements/StatementReader.h"

#include <optional>

namespace quillane {

// A bank's CSV through a layout, or, without one, through a header row that
// names its columns in the usual ways; then the date order and the decimal
// mark are those under which every row reads (the chosen date order first).
class CsvStatementReader : public StatementReader {
public:
    StatementResult read(const QString &path, const StatementReadOptions &options) const override;
    static StatementResult readBytes(const QByteArray &bytes, const QString &path, const StatementReadOptions &options);

    // The layout a header row gives the file, with the date order and decimal
    // mark its rows read in; nullopt when no row in its first lines names the
    // columns. What a layout dialog starts from.
    static std::optional<CsvLayout> layoutFromContent(const QByteArray &bytes, DateOrder preferredOrder);
};

} // namespace quillane
