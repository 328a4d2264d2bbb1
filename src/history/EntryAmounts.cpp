/*
 * Converts every payment and deposit to integer units at the largest scale any of them uses. It
 * keeps (units, entry) pairs sorted, so entriesWith finds an amount by binary search. assign must
 * run before any lookup. When one amount does not fit, every table is emptied and isExact reports
 * it.
 */
#include "history/EntryAmounts.h"

#include "pages/PageTransactions.h"

#include <algorithm>

namespace quillane {
namespace {

// units at `scale`, or false when the amount does not fit there.
bool unitsAt(const Decimal &amount, int scale, qint64 &units)
{
    const std::optional<Decimal> at = amount.rescaled(scale);
    if (!at)
        return false;
    units = at->units();
    return true;
}

} // namespace

void EntryAmounts::assign(const std::vector<const RegisterTransaction *> &transactions)
{
    // The shared scale is the largest of all amounts' scales; with amounts at scales 1 and 2, 3.5
    // becomes 350 units.
    m_scale = 0;
    for (const RegisterTransaction *t : transactions) {
        if (!t)
            continue;
        if (t->payment)
            m_scale = std::max(m_scale, t->payment->scale());
        if (t->deposit)
            m_scale = std::max(m_scale, t->deposit->scale());
    }
    m_exact = true;
    m_out.assign(transactions.size(), 0);
    m_in.assign(transactions.size(), 0);
    m_byAmount.clear();
    m_byAmount.reserve(transactions.size());
    // The loop stops at the first amount that does not fit; nothing after it is converted.
    for (size_t entry = 0; entry < transactions.size() && m_exact; ++entry) {
        const RegisterTransaction *t = transactions[entry];
        if (!t)
            continue;
        if (t->payment) {
            m_exact = m_exact && unitsAt(*t->payment, m_scale, m_out[entry]);
            m_byAmount.emplace_back(m_out[entry], int(entry));
        }
        if (t->deposit) {
            m_exact = m_exact && unitsAt(*t->deposit, m_scale, m_in[entry]);
            // An entry whose deposit equals its payment gets one pair, so a lookup lists it once.
            if (!t->payment || m_in[entry] != m_out[entry])
                m_byAmount.emplace_back(m_in[entry], int(entry));
        }
    }
    if (!m_exact) {
        m_out.clear();
        m_in.clear();
        m_byAmount.clear();
        return;
    }
    std::sort(m_byAmount.begin(), m_byAmount.end());
}

QVector<int> EntryAmounts::entriesWith(const Decimal &amount) const
{
    qint64 units = 0;
    // With a shared scale of 2, 12.500 at scale 3 divides by 10 to 1250 units; 12.345 leaves a
    // remainder and matches nothing.
    if (amount.scale() > m_scale) {
        // More digits than any amount has: only zeros there can match.
        qint64 factor = 1;
        for (int i = m_scale; i < amount.scale(); ++i)
            factor *= 10;
        if (amount.units() % factor != 0)
            return {};
        units = amount.units() / factor;
    } else if (!unitsAt(amount, m_scale, units)) {
        return {};
    }
    // Only the units are compared, so the range holds every entry with this amount.
    const auto range = std::equal_range(m_byAmount.cbegin(), m_byAmount.cend(), std::make_pair(units, 0),
                                        [](const auto &a, const auto &b) { return a.first < b.first; });
    QVector<int> entries;
    entries.reserve(range.second - range.first);
    for (auto it = range.first; it != range.second; ++it)
        entries.append(it->second); // ascending: the pairs sort by entry within one amount
    return entries;
}

} // namespace quillane
