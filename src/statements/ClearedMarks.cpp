/*
 * Looks up each register row in the rows that a folder's reconciliations cleared, keyed by page
 * file and row number. It then compares the date, amount and check number to tell cleared rows
 * from rows edited since they were cleared. mark applies that verdict to every row of a page.
 */
#include "statements/ClearedMarks.h"

#include "pages/PageTransactions.h"

#include <QFileInfo>

namespace quillane {
namespace {

QString rowKey(const QString &pageFile, int row)
{
    return pageFile + QLatin1Char('\t') + QString::number(row);
}

} // namespace

ClearedMarks::ClearedMarks(const QVector<Reconciliation> &reconciliations)
{
    for (const Reconciliation &reconciliation : reconciliations) {
        // QHash::insert replaces an entry with an equal key, so when two reconciliations clear the
        // same page row, the one listed later wins.
        for (const ClearedRow &row : reconciliation.cleared)
            m_rows.insert(rowKey(row.pageFile, row.row), row);
        for (const QString &id : reconciliation.seenIds)
            m_seenIds.insert(id);
    }
}

ClearedState ClearedMarks::stateOf(const QString &pageFile, const RegisterTransaction &transaction) const
{
    const auto found = m_rows.constFind(rowKey(pageFile, transaction.row));
    if (found == m_rows.constEnd())
        return ClearedState::NotCleared;
    // Spaces around a check number do not count, so " 104" still matches "104".
    const bool same = found->date == transaction.date && found->amount == transaction.change()
        && found->checkNumber.trimmed() == transaction.checkNumber.trimmed();
    return same ? ClearedState::Cleared : ClearedState::ChangedSinceReconciled;
}

ClearedState ClearedMarks::stateOf(const PageTransactions &page, const RegisterTransaction &transaction) const
{
    // A page with no file path is keyed by its name; otherwise the key is the file name alone,
    // without its directory.
    if (page.filePath.isEmpty())
        return stateOf(page.name, transaction);
    return stateOf(QFileInfo(page.filePath).fileName(), transaction);
}

void ClearedMarks::mark(PageTransactions &page) const
{
    for (RegisterTransaction &transaction : page.transactions)
        transaction.cleared = stateOf(page, transaction) == ClearedState::Cleared;
}

} // namespace quillane
