#include "pages/FolderPages.h"

#include "pages/PageSources.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>

#include <utility>

namespace quillane {
namespace {

// The first batch goes as soon as a few pages are read; later ones gather
// for longer so the table is not rebuilt for every page.
constexpr qint64 kFirstBatchMs = 40;
constexpr qint64 kLaterBatchMs = 150;

} // namespace

DatingFigures FolderPage::datingFigures() const
{
    return {page.name, page.startingBalance, page.lastBalance, page.lastDate(), wantsReference};
}

KnownPage KnownPage::of(const FolderPage &page)
{
    return {page.stamp, page.isPage, page.datingFigures(), page.referenceDate};
}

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
    folderPage.wantsReference = reading.wantsReference;
    folderPage.referenceDate = options.referenceDate;
    // Kept for as long as the history is open: no room left over from
    // reading row by row (it would nearly double the transactions' size).
    folderPage.page.transactions.squeeze();
    folderPage.page.notes.squeeze();
    return folderPage;
}

FolderScan FolderPages::scan(const QString &folder, const Known &known, const PageReader::Options &options,
                             const Batch &batch, const StopRequested &stopRequested)
{
    FolderScan result;
    result.present = pageFilesIn(folder, &result.error);
    if (!result.error.isEmpty())
        return result;

    QStringList toRead;
    for (const QString &file : std::as_const(result.present)) {
        const auto page = known.constFind(file);
        if (page == known.cend() || !page->stamp.unchangedAt(FileStamp::of(file)))
            toRead.append(file);
    }

    // Every page of the folder as now read, for the dating.
    Known current;
    for (const QString &file : std::as_const(result.present)) {
        const auto page = known.constFind(file);
        if (page != known.cend())
            current.insert(file, *page);
    }
    // Pages without a whole date wait for it, so their rows show once, dated.
    QMap<QString, FolderPage> undated;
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
        FolderPage page = readPage(toRead.at(i), options);
        current.insert(page.filePath, KnownPage::of(page));
        if (page.wantsReference)
            undated.insert(page.filePath, std::move(page));
        else
            pending.append(std::move(page));
        const bool last = i + 1 == total;
        if (!last && !pending.isEmpty() && sinceBatch.elapsed() >= (first ? kFirstBatchMs : kLaterBatchMs)) {
            if (batch && !batch(std::exchange(pending, {}), i + 1, total)) {
                result.stopped = true;
                return result;
            }
            sinceBatch.restart();
            first = false;
        }
    }

    QStringList files;
    QVector<DatingFigures> figures;
    QVector<QDate> readWith;
    for (auto page = current.cbegin(); page != current.cend(); ++page) {
        if (!page->isPage)
            continue;
        files.append(page.key());
        figures.append(page->figures);
        readWith.append(page->referenceDate);
    }
    const bool dated = dateByReference(figures, [&](int index, QDate reference, DatingFigures &dating) {
        if (reference == readWith.at(index))
            return true;
        if (stopRequested && stopRequested())
            return false;
        PageReader::Options withReference = options;
        withReference.referenceDate = reference;
        FolderPage page = readPage(files.at(index), withReference);
        dating = page.datingFigures();
        undated.insert(page.filePath, std::move(page));
        return true;
    });
    if (!dated) {
        result.stopped = true;
        return result;
    }
    for (FolderPage &page : undated)
        pending.append(std::move(page));
    if (!pending.isEmpty() && batch && !batch(std::move(pending), total, total))
        result.stopped = true;
    return result;
}

} // namespace quillane
