#pragma once

#include "fieldfile/BoundedFileRead.h"
#include "pages/PageReader.h"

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
};

// What a look at a folder found: every page file in it.
struct FolderScan {
    QStringList present;
    QString error; // the folder cannot be listed
    bool stopped = false;
};

// Reads the page files (*.cbk) of one folder, not its subfolders.
class FolderPages {
public:
    using Stamps = QHash<QString, FileStamp>;
    // Called with each batch of pages read; false stops the reading.
    using Batch = std::function<bool(QVector<FolderPage> pages, int done, int total)>;
    // Asked before each file; true stops the reading there.
    using StopRequested = std::function<bool()>;

    static FolderPage readPage(const QString &filePath, const PageReader::Options &options);

    // Reads the files whose stamp in `known` does not show them unchanged,
    // handing them on in batches: the first soon, so the first rows show at once.
    static FolderScan scan(const QString &folder, const Stamps &known, const PageReader::Options &options,
                           const Batch &batch, const StopRequested &stopRequested = {});
};

} // namespace quillane
