#pragma once

#include "pages/PageTransactions.h"

#include <QStringList>

#include <functional>

namespace quillane {

// Sets RegisterTransaction::cleared on the rows of a page the bank has
// confirmed. Export knows nothing of reconciliations: whoever starts one
// says which rows are cleared, and without it none is.
using MarkCleared = std::function<void(PageTransactions &page)>;

// The marks of the folders some pages are in, and what could not be read
// (those folders' rows stay unmarked).
struct ClearedMarking {
    MarkCleared mark;
    QVector<PageProblem> problems;
};

// Reads the marks for these page files. A page on screen, which has no
// file, takes the marks of the folder of the first file named.
using ClearedMarkingSource = std::function<ClearedMarking(const QStringList &pageFiles)>;

} // namespace quillane
