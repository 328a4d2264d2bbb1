#pragma once

#include "statements/ReconciliationRecord.h"

#include <QHash>

namespace quillane {

struct PageTransactions;
struct RegisterTransaction;

enum class ClearedState { NotCleared, Cleared, ChangedSinceReconciled };

// Which rows of a folder's pages the bank has confirmed, from the folder's
// reconciliations. A row edited after it was reconciled (its date, amount or
// check number no longer what was cleared) is "changed since reconciled",
// never silently cleared.
class ClearedMarks {
public:
    ClearedMarks() = default;
    explicit ClearedMarks(const QVector<Reconciliation> &reconciliations);

    ClearedState stateOf(const QString &pageFile, const RegisterTransaction &transaction) const;
    ClearedState stateOf(const PageTransactions &page, const RegisterTransaction &transaction) const;
    // Sets `cleared` on the page's rows that are cleared, and only on them.
    void mark(PageTransactions &page) const;
    // Every booking id an earlier reconciliation saw.
    const QSet<QString> &seenIds() const { return m_seenIds; }
    bool isEmpty() const { return m_rows.isEmpty(); }

private:
    QHash<QString, ClearedRow> m_rows; // page file and row -> what was cleared
    QSet<QString> m_seenIds;
};

} // namespace quillane
