#pragma once

#include "fieldfile/BoundedFileRead.h"
#include "pages/PageReader.h"
#include "pages/ReferenceDating.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace quillane {

// One page file of a folder, as last read.
struct FolderPage {
    QString filePath;
    FileStamp stamp; // the file as it was just before it was read
    PageTransactions page; // empty when the file is not a page
    bool isPage = true;
    QVector<PageProblem> problems; // one, naming the file, when it is not a page
    bool wantsReference = false; // no row has a whole date: another page dates it
    QDate referenceDate; // what such a page was read with; invalid: nothing

    DatingFigures datingFigures() const;
};

// What a look at a folder found: every page file in it.
struct FolderScan {
    QStringList present;
    QString error; // the folder cannot be listed
    bool stopped = false;
};

// A page file as it was last read: whether it may have changed since, and
// what it holds for dating the pages that take their dates from it.
struct KnownPage {
    FileStamp stamp;
    bool isPage = true;
    DatingFigures figures;
    QDate referenceDate; // what it was read with

    static KnownPage of(const FolderPage &page);
};

// Reads the page files (*.cbk) of one folder, not its subfolders.
class FolderPages {
public:
    using Known = QHash<QString, KnownPage>;
    // Called with each batch of pages read; false stops the reading.
    using Batch = std::function<bool(QVector<FolderPage> pages, int done, int total)>;
    // Asked before each file; true stops the reading there.
    using StopRequested = std::function<bool()>;

    static FolderPage readPage(const QString &filePath, const PageReader::Options &options);

    // Reads the files whose stamp in `known` does not show them unchanged,
    // handing them on in batches: the first soon, so the first rows show at once.
    // Pages without a whole date are dated by the page they follow, as an
    // export dates them (dateByReference): they come in the last batch, and
    // a known page whose reference changed since it was read is read again.
    static FolderScan scan(const QString &folder, const Known &known, const PageReader::Options &options,
                           const Batch &batch, const StopRequested &stopRequested = {});
};

} // namespace quillane
