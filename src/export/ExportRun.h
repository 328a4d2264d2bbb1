#pragma once

#include "export/ClearedMarking.h"
#include "export/ExportWriter.h"
#include "pages/PageSequence.h"

#include <functional>

class QIODevice;

namespace quillane {

// Writes the pages of a history, one at a time, through the writer of a
// format, each page's cleared rows marked first. Returns an empty text when
// all was written, else why not.
class ExportRun {
public:
    using Progress = std::function<bool(int done, int total)>; // false stops the export

    static ExportSummary summaryOf(const PageSequence &history);
    static QString write(const PageSequence &history, ExportFormat format, QIODevice &output,
                         const Progress &progress = {}, const MarkCleared &markCleared = {});
    // The same into a file (see ExportOutput): a file is replaced whole or
    // left as it was; a pipe or device is written into; one of the pages
    // read, or a file this program saved, is refused.
    static QString writeFile(const PageSequence &history, ExportFormat format, const QString &fileName,
                             const Progress &progress = {}, const MarkCleared &markCleared = {});

    // Pages already read, in their order: what a search left of the history,
    // read with these options.
    static ExportSummary summaryOf(const QVector<PageTransactions> &pages);
    static QString writePagesFile(const QVector<PageTransactions> &pages, ExportFormat format, const QString &fileName,
                                  const PageReader::Options &options, const MarkCleared &markCleared = {});
};

} // namespace quillane
