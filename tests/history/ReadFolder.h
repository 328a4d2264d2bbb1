#pragma once

#include "history/HistoryLedger.h"
#include "pages/TestPages.h"

namespace quillane::test {

// A ledger filled as the window fills it: the folder's pages, in batches.
inline HistoryLedger readFolder(const QString &folder)
{
    HistoryLedger ledger;
    const FolderScan scan = FolderPages::scan(folder, {}, monthFirst(), [&](QVector<FolderPage> pages, int, int) {
        ledger.addPages(std::move(pages));
        return true;
    });
    ledger.keepOnly(scan.present);
    return ledger;
}

} // namespace quillane::test
