/*
 * Puts pages in reading order and finds the breaks in their chain of balances. orderPages sorts
 * indexes into keys by first date, then by name with numbers compared as numbers. findChainBreaks
 * takes the same keys with that order and compares each page's starting balance with the last
 * balance of the page before it.
 */
#include "pages/PageOrder.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace quillane {

Decimal ChainBreak::difference() const
{
    // When minus gives no value, the difference shown is 0.
    return startingBalance.minus(previousLastBalance).value_or(Decimal());
}

QString ChainBreak::text() const
{
    return QStringLiteral("starts at %1, but %2 ends at %3 (a break in the chain of pages)")
        .arg(startingBalance.toString(2), previousPage, previousLastBalance.toString(2));
}

QVector<int> orderPages(const QVector<PageOrderKey> &keys)
{
    QCollator byName;
    byName.setNumericMode(true);
    QVector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps pages with equal date and equal name in the order given. A page with a
    // valid first date sorts before one without.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const PageOrderKey &pa = keys.at(a);
        const PageOrderKey &pb = keys.at(b);
        if (pa.firstDate.isValid() != pb.firstDate.isValid())
            return pa.firstDate.isValid();
        if (pa.firstDate != pb.firstDate)
            return pa.firstDate < pb.firstDate;
        return byName.compare(pa.name, pb.name) < 0;
    });
    return order;
}

QVector<ChainBreak> findChainBreaks(const QVector<PageOrderKey> &keys, const QVector<int> &order)
{
    QVector<ChainBreak> breaks;
    for (int i = 1; i < order.size(); ++i) {
        const PageOrderKey &before = keys.at(order.at(i - 1));
        const PageOrderKey &page = keys.at(order.at(i));
        // i is the later page's place in the order, so the first page never counts as a break.
        if (before.lastBalance != page.startingBalance)
            breaks.append({before.name, page.name, before.lastBalance, page.startingBalance, i});
    }
    return breaks;
}

} // namespace quillane
