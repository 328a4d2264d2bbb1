#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quillane {

struct CsvRow {
    int line = 0; // the line the row ends on, counting from 1
    QStringList cells;
};

// A CSV file's rows, parsed by libcsv in strict mode: quotes must pair up,
// doubled quotes stand for one, quoted fields may hold the delimiter and line
// breaks. Cells are UTF-8 where the whole file is, Windows-1252 otherwise.
// Blank lines give no row. Where the file does not parse, the rows before
// the fault are kept beside the error.
struct CsvTable {
    QList<CsvRow> rows;
    QString error; // with its line; empty when the file parsed
    int errorLine = 0;

    static CsvTable parse(const QByteArray &bytes, char delimiter);
    // The rows of the file's first maxBytes (whole lines): what a preview or
    // a look at the file's shape needs, however long the file.
    static CsvTable parseHead(const QByteArray &bytes, char delimiter, qsizetype maxBytes);
};

} // namespace quillane
