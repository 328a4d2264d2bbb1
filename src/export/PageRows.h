#pragma once

#include "pages/PageTransactions.h"

namespace quillane {

// A page's transactions and notes together in row order: exactly one of the
// two pointers is set for each row.
template<typename Visit>
void forEachRow(const PageTransactions &page, Visit visit)
{
    auto transaction = page.transactions.cbegin();
    auto note = page.notes.cbegin();
    while (transaction != page.transactions.cend() || note != page.notes.cend()) {
        const bool noteFirst = transaction == page.transactions.cend()
            || (note != page.notes.cend() && note->row < transaction->row);
        if (noteFirst)
            visit(nullptr, &*note++);
        else
            visit(&*transaction++, nullptr);
    }
}

} // namespace quillane
