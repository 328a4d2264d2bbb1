#include "pages/FolderPages.h"

#include "pages/PageSources.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <utility>

namespace quillane {
namespace {

// The first batch goes as soon as a few pages are read; later ones gather
// for longer so the table is not rebuilt for every page.
constexpr qint64 kFirstBatchMs = 40;
constexpr qint64 kLaterBatchMs = 150;

} // namespace

FolderPage FolderPages::readPage(const QString &filePath, const PageReader::Options &options)
{
    FolderPage folderPage;
    folderPage.filePath = filePath;
    // Taken first: a change while the file is read leaves the stamp older
    // than what was read, and the next look reads it again.
    folderPage.stamp = FileStamp::of(filePath);
    const QString name = QFileInfo(filePath).fileName();
    QString error;
    PageReading reading = PageReader::readFile(filePath, name, options, &error);
    if (!error.isEmpty()) {
        folderPage.page.name = name;
        folderPage.page.filePath = filePath;
        folderPage.isPage = false;
        folderPage.problems.append({name, 0, error});
        return folderPage;
    }
    folderPage.page = std::move(reading.page);
    folderPage.problems = std::move(reading.problems);
    // Kept for as long as the history is open: no room left over from
    // reading row by row (it would nearly double the transactions' size).
    folderPage.page.transactions.squeeze();
    folderPage.page.notes.squeeze();
    return folderPage;
}

FolderScan FolderPages::scan(const QString &folder, const Stamps &known, const PageReader::Options &options,
                             const Batch &batch, const StopRequested &stopRequested)
{
    FolderScan result;
    result.present = pageFilesIn(folder, &result.error);
    if (!result.error.isEmpty())
        return result;

    QStringList toRead;
    for (const QString &file : std::as_const(result.present)) {
        const auto stamp = known.constFind(file);
        if (stamp == known.cend() || !stamp->unchangedAt(FileStamp::of(file)))
            toRead.append(file);
    }

    QVector<FolderPage> pending;
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    bool first = true;
    const int total = int(toRead.size());
    for (int i = 0; i < total; ++i) {
        if (stopRequested && stopRequested()) {
            result.stopped = true;
            return result;
        }
        pending.append(readPage(toRead.at(i), options));
        const bool last = i + 1 == total;
        if (last || sinceBatch.elapsed() >= (first ? kFirstBatchMs : kLaterBatchMs)) {
            if (batch && !batch(std::exchange(pending, {}), i + 1, total)) {
                result.stopped = true;
                return result;
            }
            sinceBatch.restart();
            first = false;
        }
    }
    return result;
}

} // namespace quillane
