#pragma once

#include "common/Decimal.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace quillane {

// What is needed of a page to put it in order and check its chain.
struct PageOrderKey {
    QString name;
    QDate firstDate; // invalid for a page without transactions
    Decimal startingBalance;
    Decimal lastBalance;
};

// A page that does not start where the page before it ended.
struct ChainBreak {
    QString previousPage;
    QString page;
    Decimal previousLastBalance;
    Decimal startingBalance;
    int pagePosition = 0; // the later page's place in the order

    Decimal difference() const; // starting balance minus the balance before
    // "starts at 120.00, but OldPage1.cbk ends at 100.00 (a break in the chain of pages)"
    QString text() const;
};

// The order pages are read in: first date, then name with numbers compared as
// numbers (OldPage2 before OldPage10); pages without a date last. Returns the
// indexes of keys in that order.
QVector<int> orderPages(const QVector<PageOrderKey> &keys);

// Every place in the ordered pages where a page does not start at the last
// balance of the page before it.
QVector<ChainBreak> findChainBreaks(const QVector<PageOrderKey> &keys, const QVector<int> &order);

} // namespace quillane
