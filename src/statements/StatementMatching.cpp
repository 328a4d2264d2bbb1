/*
 * Pairs a statement's bookings with register rows in stages. Recorded ids come first, then whole
 * passes by check number and then by amount and date, and the leftovers are sorted last. The
 * Matcher keeps a taken flag for each booking and each row, along with per-amount lists sorted by
 * date. A pass pairs a booking only when its nearest rows and their nearest bookings are all
 * alike. Anything not paired ends up seen before, ambiguous, bank only or register only. The
 * stages must run in the order match calls them, because each one sees only what the earlier ones
 * left untaken.
 */
#include "statements/StatementMatching.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace quillane {
namespace {

// "000101" and "101" name the same check.
QString plainCheckNumber(const QString &text)
{
    // Leading zeros are stripped, but at least one character is kept, so "000" becomes "0" and not
    // empty.
    QString number = text.trimmed();
    while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number;
}

QString amountKey(Decimal amount)
{
    // Amounts are grouped by their two-place text, and distanceOf still compares the exact
    // amounts.
    return amount.toString(2);
}

// What makes two bookings, or two rows, interchangeable.
struct Likeness {
    QDate date;
    Decimal amount;
    QString checkNumber;
    // Check numbers reach this comparison already stripped of leading zeros, so rows numbered
    // "0101" and "101" count as alike.
    bool operator==(const Likeness &other) const
    {
        return date == other.date && amount == other.amount && checkNumber == other.checkNumber;
    }
};

// An index into the bookings or the entries, with its date.
struct Dated {
    QDate date;
    int index = -1;
};

// The items of a list sorted by date whose dates lie from..to.
template<typename Visit>
void forEachBetween(const QVector<Dated> &list, QDate from, QDate to, Visit visit)
{
    // The list must be sorted by date. The search finds the first item on or after the from date,
    // and the loop stops after the to date, so both ends are included.
    auto item = std::lower_bound(list.cbegin(), list.cend(), from,
                                 [](const Dated &dated, QDate day) { return dated.date < day; });
    for (; item != list.cend() && item->date <= to; ++item)
        visit(item->index);
}

class Matcher {
public:
    // Rows cleared by an earlier reconciliation start out taken. Rows and bookings without a valid
    // date are left out of the lists, so no pass ever pairs them.
    Matcher(const QVector<StatementTransaction> &bookings, const QVector<RegisterEntry> &entries)
        : m_bookings(bookings), m_entries(entries), m_bookingTaken(bookings.size(), false),
          m_entryTaken(entries.size(), false)
    {
        for (int i = 0; i < entries.size(); ++i) {
            m_entryTaken[i] = entries.at(i).reconciled;
            if (entries.at(i).date.isValid())
                m_entriesByAmount[amountKey(entries.at(i).amount)].append({entries.at(i).date, i});
        }
        for (int i = 0; i < bookings.size(); ++i)
            if (bookings.at(i).date.isValid())
                m_bookingsByAmount[amountKey(bookings.at(i).amount)].append({bookings.at(i).date, i});
        // By date, ties in page (or file) order: a date window is then a slice.
        for (auto *lists : {&m_entriesByAmount, &m_bookingsByAmount})
            for (auto &list : *lists)
                std::stable_sort(list.begin(), list.end(),
                                 [](const Dated &a, const Dated &b) { return a.date < b.date; });
    }

    void takeRecordedIds(const QSet<QString> &recordedIds, MatchResult &result)
    {
        // Only the bookings are marked here. Rows are left untaken, and a booking with an empty id
        // never counts as recorded.
        for (int i = 0; i < m_bookings.size(); ++i) {
            const QString &id = m_bookings.at(i).bankId;
            if (!id.isEmpty() && recordedIds.contains(id)) {
                m_bookingTaken[i] = true;
                result.seenBefore.append(i);
            }
        }
    }

    void runPass(MatchReason pass, MatchResult &result)
    {
        // A pairing takes rows and bookings, which can settle nearest sets that were tied before.
        // The sweeps therefore repeat until a whole sweep pairs nothing, and each pairing takes at
        // least one booking, so this ends.
        for (bool paired = true; paired;) {
            paired = false;
            for (int booking = 0; booking < m_bookings.size(); ++booking) {
                if (!m_bookingTaken.at(booking))
                    paired = pairIfDecided(pass, booking, result) || paired;
            }
        }
    }

    void sortLeftovers(QDate statementEnd, MatchResult &result) const
    {
        for (int booking = 0; booking < m_bookings.size(); ++booking) {
            if (m_bookingTaken.at(booking))
                continue;
            QVector<std::pair<int, int>> candidates; // distance, entry
            const QDate day = m_bookings.at(booking).date;
            // The span from 90 days before to 10 days after the booking covers both passes'
            // windows. Each row is measured by check number first and by amount and date
            // otherwise.
            forEachBetween(m_entriesByAmount.value(amountKey(m_bookings.at(booking).amount)),
                           day.addDays(-StatementMatching::kCheckDaysAfter), day.addDays(StatementMatching::kAmountDays),
                           [&](int entry) {
                               if (m_entryTaken.at(entry))
                                   return;
                               std::optional<int> distance = distanceOf(MatchReason::CheckNumber, booking, entry);
                               if (!distance)
                                   distance = distanceOf(MatchReason::AmountAndDate, booking, entry);
                               if (distance)
                                   candidates.append({*distance, entry});
                           });
            // A booking with no row allowed by either pass is bank only. An undated booking always
            // lands here, because distanceOf rejects it.
            if (candidates.isEmpty()) {
                result.bankOnly.append(booking);
                continue;
            }
            // The sort is stable, so rows at equal distance stay in date order, and rows with
            // equal dates stay in page order.
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
            AmbiguousMatch ambiguous;
            ambiguous.statement = booking;
            for (const auto &candidate : candidates)
                ambiguous.candidates.append(candidate.second);
            result.ambiguous.append(ambiguous);
        }
        for (int entry = 0; entry < m_entries.size(); ++entry) {
            const RegisterEntry &row = m_entries.at(entry);
            // Taken rows, reconciled ones included, are excluded here, and so are undated rows.
            // When the statement's end is invalid, every other row is reported.
            if (!m_entryTaken.at(entry) && row.date.isValid() && (!statementEnd.isValid() || row.date <= statementEnd))
                result.registerOnly.append(entry);
        }
    }

private:
    Likeness likenessOfBooking(int booking) const
    {
        const StatementTransaction &b = m_bookings.at(booking);
        return {b.date, b.amount, plainCheckNumber(b.checkNumber)};
    }
    Likeness likenessOfEntry(int entry) const
    {
        const RegisterEntry &e = m_entries.at(entry);
        return {e.date, e.amount, plainCheckNumber(e.checkNumber)};
    }

    std::optional<int> distanceOf(MatchReason pass, int booking, int entry) const
    {
        const StatementTransaction &b = m_bookings.at(booking);
        const RegisterEntry &e = m_entries.at(entry);
        if (b.amount != e.amount || !b.date.isValid() || !e.date.isValid())
            return std::nullopt;
        // The count is positive when the bank booked after the row's date. For a row dated D, a
        // booking on D+3 gives 3 and one on D-1 gives -1.
        const qint64 days = e.date.daysTo(b.date); // the bank books after the row is written
        const QString bookingCheck = plainCheckNumber(b.checkNumber);
        const QString entryCheck = plainCheckNumber(e.checkNumber);
        if (pass == MatchReason::CheckNumber) {
            // The check pass needs a check number on the booking that equals the row's, booked on
            // the row's day or up to 90 days later. The distance is the number of days late.
            if (bookingCheck.isEmpty() || bookingCheck != entryCheck || days < 0
                || days > StatementMatching::kCheckDaysAfter)
                return std::nullopt;
            return int(days);
        }
        // A check number on only one side does not stop an amount match. The distance is the day
        // gap in either direction, at most 10.
        if (StatementMatching::checkNumbersDiffer(bookingCheck, entryCheck) || qAbs(days) > StatementMatching::kAmountDays)
            return std::nullopt;
        return int(qAbs(days));
    }

    // The untaken entries nearest to a booking (or bookings nearest to an entry).
    // How far before and after a row's date its bookings may be, in a pass.
    static std::pair<int, int> window(MatchReason pass)
    {
        // These are offsets of the booking's date from the row's date, 0..90 in the check pass and
        // -10..10 in the amount pass.
        if (pass == MatchReason::CheckNumber)
            return {0, StatementMatching::kCheckDaysAfter};
        return {-StatementMatching::kAmountDays, StatementMatching::kAmountDays};
    }

    QVector<int> nearestEntries(MatchReason pass, int booking) const
    {
        const QDate day = m_bookings.at(booking).date;
        const auto [before, after] = window(pass);
        // Turned around for a booking: rows dated from day-after to day-before. In the check pass
        // that is the 90 days up to the booking.
        return nearestOf(m_entriesByAmount.value(amountKey(m_bookings.at(booking).amount)), day.addDays(-after),
                         day.addDays(-before), m_entryTaken, [&](int entry) { return distanceOf(pass, booking, entry); });
    }
    QVector<int> nearestBookings(MatchReason pass, int entry) const
    {
        const QDate day = m_entries.at(entry).date;
        const auto [before, after] = window(pass);
        // Seen from a row, the window applies as given: bookings from the row's date plus before
        // to its date plus after.
        return nearestOf(m_bookingsByAmount.value(amountKey(m_entries.at(entry).amount)), day.addDays(before),
                         day.addDays(after), m_bookingTaken, [&](int booking) { return distanceOf(pass, booking, entry); });
    }

    template<typename Distance>
    static QVector<int> nearestOf(const QVector<Dated> &list, QDate from, QDate to, const QVector<bool> &taken,
                                  const Distance &distanceTo)
    {
        QVector<int> nearest;
        // A best of -1 means nothing has been accepted yet. Every untaken item at the smallest
        // distance is kept, so distances 5, 2, 2 and 7 keep the two items at 2, in list order.
        int best = -1;
        forEachBetween(list, from, to, [&](int index) {
            if (taken.at(index))
                return;
            const std::optional<int> distance = distanceTo(index);
            if (!distance || (best >= 0 && *distance > best))
                return;
            if (*distance < best || best < 0)
                nearest.clear();
            best = *distance;
            nearest.append(index);
        });
        return nearest;
    }

    // Pairs the booking's kind with its nearest rows when each is the other's
    // only nearest kind; false when that is not (yet) decided.
    bool pairIfDecided(MatchReason pass, int booking, MatchResult &result)
    {
        // An empty set means no row fits in this pass, and the booking is left for the next stage.
        const QVector<int> entries = nearestEntries(pass, booking);
        if (entries.isEmpty())
            return false;
        // Nearest rows that differ in date, amount or plain check number cannot be told apart by
        // distance, so nothing is paired.
        const Likeness entryKind = likenessOfEntry(entries.first());
        for (int entry : entries)
            if (!(likenessOfEntry(entry) == entryKind))
                return false;
        // Checking from the first row's side makes sure no other kind of booking is just as near
        // to it.
        const QVector<int> bookings = nearestBookings(pass, entries.first());
        const Likeness bookingKind = likenessOfBooking(booking);
        for (int other : bookings)
            if (!(likenessOfBooking(other) == bookingKind))
                return false;
        // Interchangeable on both sides: any pairing clears the same rows.
        const int pairs = int(qMin(entries.size(), bookings.size()));
        for (int i = 0; i < pairs; ++i) {
            m_bookingTaken[bookings.at(i)] = true;
            m_entryTaken[entries.at(i)] = true;
            result.matched.append({bookings.at(i), entries.at(i), pass});
        }
        // This returns whether the sweep took anything, which is what keeps runPass sweeping.
        return pairs > 0;
    }

    // These are references to the caller's vectors, which must outlive the Matcher. In match they
    // are the arguments.
    const QVector<StatementTransaction> &m_bookings;
    const QVector<RegisterEntry> &m_entries;
    QVector<bool> m_bookingTaken;
    QVector<bool> m_entryTaken;
    QHash<QString, QVector<Dated>> m_entriesByAmount;
    QHash<QString, QVector<Dated>> m_bookingsByAmount;
};

} // namespace

bool StatementMatching::checkNumbersDiffer(const QString &a, const QString &b)
{
    const QString first = plainCheckNumber(a);
    const QString second = plainCheckNumber(b);
    // An empty number on either side means there is no conflict, and leading zeros are ignored, so
    // "000101" and "101" do not differ.
    return !first.isEmpty() && !second.isEmpty() && first != second;
}

MatchResult StatementMatching::match(const QVector<StatementTransaction> &bookings,
                                     const QVector<RegisterEntry> &entries, const QSet<QString> &recordedIds,
                                     QDate statementEnd)
{
    MatchResult result;
    Matcher matcher(bookings, entries);
    // Recorded ids are taken before any pass, so a booking an earlier reconciliation cleared is
    // never paired with a row again.
    matcher.takeRecordedIds(recordedIds, result);
    matcher.runPass(MatchReason::CheckNumber, result);
    matcher.runPass(MatchReason::AmountAndDate, result);
    matcher.sortLeftovers(statementEnd, result);
    // Each booking is paired at most once, so statement indices are unique and an unstable sort
    // still gives one order, by booking.
    std::sort(result.matched.begin(), result.matched.end(),
              [](const MatchedPair &a, const MatchedPair &b) { return a.statement < b.statement; });
    return result;
}

} // namespace quillane
