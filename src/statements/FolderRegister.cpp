/*
 * Builds a folder's register. read checks the folder, loads its reconciliation record, scans and
 * reads its pages, then hands the pages to of. of flattens every transaction into a RegisterEntry
 * flagged with whether the folder's cleared marks show it cleared. A failure before the pages are
 * read leaves only folder and error set. Pages that fail to read are listed in skipped and left
 * out, and the rest are still read.
 */
#include "statements/FolderRegister.h"

#include "pages/PageSequence.h"

#include <QFileInfo>

namespace quillane {

FolderRegister FolderRegister::read(const QString &folder, const PageReader::Options &options)
{
    FolderRegister result;
    result.folder = folder;
    if (!QFileInfo(folder).isDir()) {
        result.error = QStringLiteral("%1: is not a folder of register pages").arg(folder);
        return result;
    }
    // A damaged record returns here, before any page is scanned, with reconciliations holding
    // whatever load gave.
    result.reconciliations = ReconciliationRecord::load(folder, &result.error);
    if (!result.error.isEmpty())
        return result;
    const PageSequence sequence = PageSequence::scanPaths({folder}, options);
    if (!sequence.ok()) {
        result.error = sequence.error();
        return result;
    }
    for (const PageProblem &leftOut : sequence.leftOut())
        result.skipped.append(leftOut.text());
    QVector<PageTransactions> pages;
    for (int i = 0; i < sequence.pages().size(); ++i) {
        QString error;
        PageReading reading = sequence.readPage(i, &error);
        if (error.isEmpty())
            pages.append(std::move(reading.page));
        else
            result.skipped.append(error);
    }
    // of builds a fresh result, so folder and skipped must be copied onto it afterwards.
    FolderRegister read = of(std::move(pages), std::move(result.reconciliations));
    read.folder = folder;
    read.skipped = std::move(result.skipped);
    return read;
}

FolderRegister FolderRegister::of(QVector<PageTransactions> pages, QVector<Reconciliation> reconciliations)
{
    FolderRegister result;
    result.reconciliations = std::move(reconciliations);
    // Marks are built from the stored copy of the reconciliations, before any row is checked
    // against them.
    result.marks = ClearedMarks(result.reconciliations);
    for (const PageTransactions &page : pages) {
        // Pages without a file path are keyed by their name. The same key goes into entry.pageFile
        // and into the stateOf lookup.
        const QString pageFile = page.filePath.isEmpty() ? page.name : QFileInfo(page.filePath).fileName();
        for (const RegisterTransaction &transaction : page.transactions) {
            RegisterEntry entry;
            entry.pageFile = pageFile;
            entry.row = transaction.row;
            entry.date = transaction.date;
            entry.amount = transaction.change();
            entry.checkNumber = transaction.checkNumber;
            entry.description = transaction.description;
            // Only ClearedState::Cleared counts as reconciled; every other state leaves the entry
            // unreconciled.
            entry.reconciled = result.marks.stateOf(pageFile, transaction) == ClearedState::Cleared;
            result.entries.append(entry);
        }
    }
    result.pages = std::move(pages);
    return result;
}

QString FolderRegister::lastAccountId() const
{
    // Searches from the end, so the latest reconciliation that has an account id wins; those
    // without one are passed over.
    for (auto it = reconciliations.crbegin(); it != reconciliations.crend(); ++it)
        if (!it->accountId.isEmpty())
            return it->accountId;
    return {};
}

} // namespace quillane
