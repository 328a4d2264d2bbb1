#pragma once

#include "statements/Statement.h"

#include <QSet>
#include <QVector>

namespace quillane {

// A register row as matching sees it.
struct RegisterEntry {
    QString pageFile; // the page's file name in its folder
    int row = 0;
    QDate date;
    Decimal amount; // deposit minus payment
    QString checkNumber;
    QString description;
    bool reconciled = false; // cleared by an earlier reconciliation
};

enum class MatchReason { KnownId, CheckNumber, AmountAndDate, ByHand };

struct MatchedPair {
    int statement = -1; // index into the statement's transactions
    int entry = -1; // index into the register entries
    MatchReason reason = MatchReason::AmountAndDate;
};

// A booking with more than one equally good row that are not interchangeable.
struct AmbiguousMatch {
    int statement = -1;
    QVector<int> candidates; // register entries, nearest first
};

struct MatchResult {
    QVector<MatchedPair> matched;
    QVector<int> seenBefore; // bookings an earlier reconciliation already took in
    QVector<AmbiguousMatch> ambiguous;
    QVector<int> bankOnly; // bookings with no row
    QVector<int> registerOnly; // rows up to the statement's end the bank has not booked
};

// Pairs a statement's bookings with register rows, one to one, in whole
// passes over the statement, each finished before the next starts so a weak
// match never takes a row a strong one wants:
//   1. a bank id recorded by an earlier reconciliation: seen before;
//   2. the same amount and check number, booked 0..90 days after the row;
//   3. the same amount within 10 days either way, nearest first, never where
//      both have check numbers that differ.
// Where the nearest candidates are not interchangeable the booking is left
// ambiguous, never guessed; interchangeable ones (same date, amount and check
// number on both sides: two coffees on one day) pair in order. Reconciled
// rows are never matched again.
class StatementMatching {
public:
    static constexpr int kCheckDaysAfter = 90;
    static constexpr int kAmountDays = 10;

    static MatchResult match(const QVector<StatementTransaction> &bookings, const QVector<RegisterEntry> &entries,
                             const QSet<QString> &recordedIds, QDate statementEnd);

    // Whether a row and a booking may be paired by hand: same sign of money
    // and neither taken already is the caller's to check; this says why not
    // when their check numbers differ.
    static bool checkNumbersDiffer(const QString &a, const QString &b);
};

} // namespace quillane
