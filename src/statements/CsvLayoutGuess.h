#pragma once

#include "statements/CsvLayout.h"
#include "statements/CsvTable.h"

#include <QByteArray>
#include <QVector>

#include <optional>

namespace quillane {

// How much of a CSV is looked at to find its layout, its shape or a preview:
// the first lines, however long the file.
inline constexpr qsizetype kCsvHeadBytes = 64 * 1024;

// A header row that names the columns in the usual ways, within the file's
// first rows, under whichever delimiter gives one; with the table it was
// found in.
struct CsvHeaderFound {
    CsvLayout layout;
    CsvTable table;
};
std::optional<CsvHeaderFound> findCsvHeader(const QByteArray &bytes);

// The first row of the table itself (past the skipped lines and the header).
qsizetype firstDataRow(const CsvTable &table, const CsvLayout &layout);

// Like a person would: the date order under which every date reads (the
// preferred one when both do), and the decimal mark every amount reads in.
void guessDateOrderAndMark(CsvLayout &layout, const CsvTable &table, DateOrder preferred);

// A start for a layout the user finishes, for a file whose header does not
// name its columns in the usual ways: the delimiter that splits most rows
// alike, the lines before those rows skipped, a header when the first such
// row holds no date, the columns the header does name (or the column of
// dates), and the date order and decimal mark the rows read in.
CsvLayout guessCsvLayout(const QByteArray &bytes, DateOrder preferred);

// What the file looks like past the layout's skipped lines: its header
// row, or its number of columns. Empty when the file holds no such row.
QString csvFileShape(const QByteArray &bytes, const CsvLayout &layout);

// The first saved layout made for files shaped like this one.
std::optional<CsvLayout> layoutForFileShape(const QByteArray &bytes, const QVector<CsvLayout> &layouts);

} // namespace quillane
