// libFuzzer target for the reconciliation record: any bytes must read or be
// refused with a reason, and whatever reads must write and read back the same.
#include "statements/ReconciliationRecord.h"

#include <cstdint>
#include <cstdlib>

using namespace quillane;

namespace {

// Compares two reads field by field and position by position, cleared rows included, so a write
// that changes the order of reconciliations or of their rows counts as a difference.
bool same(const QVector<Reconciliation> &a, const QVector<Reconciliation> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const Reconciliation &x = a.at(i);
        const Reconciliation &y = b.at(i);
        if (x.statementFile != y.statementFile || x.accountId != y.accountId || x.periodStart != y.periodStart
            || x.periodEnd != y.periodEnd || x.closingBalance != y.closingBalance || x.finished != y.finished
            || x.seenIds != y.seenIds || x.cleared.size() != y.cleared.size())
            return false;
        for (int r = 0; r < x.cleared.size(); ++r) {
            const ClearedRow &p = x.cleared.at(r);
            const ClearedRow &q = y.cleared.at(r);
            if (p.pageFile != q.pageFile || p.row != q.row || p.date != q.date || p.amount != q.amount
                || p.checkNumber != q.checkNumber || p.bankId != q.bankId)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // fromRawData wraps the fuzzer's buffer without copying it, so bytes is valid only while this
    // call runs.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const QVector<Reconciliation> read = ReconciliationRecord::fromText(bytes, QStringLiteral("fuzz"), &error);
    // A refused input passes only if it also yields no reconciliations at all.
    if (!error.isEmpty()) {
        if (!read.isEmpty())
            std::abort(); // a refused file gives nothing half-read
        return 0;
    }
    QString again;
    // The round trip writes what was accepted and reads it again; that second read must give no
    // error and equal the first in every compared field.
    const QVector<Reconciliation> back
        = ReconciliationRecord::fromText(ReconciliationRecord::toText(read), QStringLiteral("fuzz"), &again);
    if (!again.isEmpty() || !same(read, back))
        std::abort();
    return 0;
}
