#pragma once

#include "pages/PageReader.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>

namespace quillane {

// One page file of a folder, as last read.
struct FolderPage {
    QString filePath;
    QDateTime modified;
    qint64 size = -1;
    PageTransactions page; // empty when the file is not a page
    bool isPage = true;
    QVector<PageProblem> problems; // one, naming the file, when it is not a page
};

// When a page file was last read, so an unchanged file is not read again.
struct FileStamp {
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const FileStamp &other) const { return modified == other.modified && size == other.size; }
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

    static FolderPage readPage(const QString &filePath, const PageReader::Options &options);
    static FileStamp stampOf(const QString &filePath);

    // Reads the files not in `known` with the same stamp, handing them on in
    // batches: the first soon, so the first rows show at once.
    static FolderScan scan(const QString &folder, const Stamps &known, const PageReader::Options &options,
                           const Batch &batch);
};

} // namespace quillane
