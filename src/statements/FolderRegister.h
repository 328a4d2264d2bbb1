#pragma once

#include "pages/PageReader.h"
#include "statements/ClearedMarks.h"
#include "statements/StatementMatching.h"

namespace quillane {

// Every page of a folder, in page order, as reconciling sees them: the rows
// as register entries, with the marks of the folder's earlier reconciliations.
struct FolderRegister {
    QString folder;
    QVector<PageTransactions> pages;
    QVector<RegisterEntry> entries;
    QVector<Reconciliation> reconciliations;
    ClearedMarks marks;
    QStringList skipped; // pages that could not be read, with why
    QString error; // nothing could be read (no such folder, a damaged record)

    static FolderRegister read(const QString &folder, const PageReader::Options &options);
    // Pages already read, with the folder's reconciliations: their rows as
    // entries, marked as those reconciliations left them.
    static FolderRegister of(QVector<PageTransactions> pages, QVector<Reconciliation> reconciliations);
    // The account the folder's last reconciliation was for; empty for none.
    QString lastAccountId() const;
};

} // namespace quillane
