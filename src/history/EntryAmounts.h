#pragma once

#include "common/Decimal.h"

#include <QVector>

#include <utility>
#include <vector>

namespace quillane {

struct RegisterTransaction;

// Each entry's payment and deposit as whole units of one scale shared by
// every amount of the ledger, made once when pages come in: a search's sums
// are then integer additions, and the rows with an amount typed are looked
// up rather than compared one by one.
class EntryAmounts {
public:
    // Beside the ledger's entries; nullptr for an entry that is no transaction.
    void assign(const std::vector<const RegisterTransaction *> &transactions);

    // Whether every amount is held: false when one cannot be put at the
    // shared scale within 64 bits, and the ledger adds Decimals instead.
    bool isExact() const { return m_exact; }
    int scale() const { return m_scale; }
    qint64 paidOut(int entry) const { return m_out[size_t(entry)]; }
    qint64 paidIn(int entry) const { return m_in[size_t(entry)]; }
    Decimal toDecimal(qint64 units) const { return Decimal::fromUnits(units, m_scale); }

    // The entries, ascending, paying or bringing in exactly this amount.
    QVector<int> entriesWith(const Decimal &amount) const;

private:
    int m_scale = 0;
    bool m_exact = true;
    std::vector<qint64> m_out;
    std::vector<qint64> m_in;
    std::vector<std::pair<qint64, int>> m_byAmount; // (units, entry), ascending
};

// A running sum of units that notices when it no longer fits 64 bits.
struct UnitSum {
    qint64 units = 0;
    bool overflowed = false;
    void add(qint64 more) { overflowed |= __builtin_add_overflow(units, more, &units); }
};

} // namespace quillane
