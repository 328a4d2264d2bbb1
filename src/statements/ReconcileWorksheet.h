#pragma once

#include "statements/StatementMatching.h"

#include <optional>

namespace quillane {

struct PageTransactions;

// Something the program can see that would explain a difference.
struct WorksheetHint {
    enum class Kind {
        BankOnlyEqualsDifference, // a booking the register lacks is the whole difference
        DigitsSwapped, // a row's amount is a booking's with two neighbouring digits swapped
        SignWrong, // a row is the booking with its sign turned (a payment typed as a deposit)
        MatchedAmountsDiffer, // a pair matched by hand whose amounts differ
        NineCents, // the difference divides by 9 cents: two digits swapped somewhere
    };
    Kind kind = Kind::NineCents;
    int booking = -1;
    int entry = -1;
};

// The worksheet on the back of every paper statement: the statement's closing
// balance, plus deposits in transit, minus outstanding payments, against the
// register's balance at the statement's end.
struct Worksheet {
    Decimal closingBalance;
    Decimal depositsInTransit;
    int depositsInTransitCount = 0;
    Decimal outstandingPayments; // a positive sum
    int outstandingPaymentsCount = 0;
    Decimal adjustedBankBalance;
    Decimal registerBalance;
    Decimal difference; // adjusted bank balance minus register balance
    QVector<WorksheetHint> hints;

    bool balances() const { return difference.isZero(); }
};

class ReconcileWorksheet {
public:
    static Worksheet compute(Decimal closingBalance, Decimal registerBalance, const MatchResult &result,
                             const QVector<StatementTransaction> &bookings, const QVector<RegisterEntry> &entries);

    // What the rows add up to on the day, whatever pages they sit on: the
    // first page's starting balance, every change dated up to then, and each
    // later page's jump where it does not start where the page before ended.
    // Pages in their order.
    static Decimal registerBalanceAt(const QVector<PageTransactions> &pages, QDate day);

    // One line for a hint, naming the rows and bookings.
    static QString hintText(const WorksheetHint &hint, const QVector<StatementTransaction> &bookings,
                            const QVector<RegisterEntry> &entries);
};

} // namespace quillane
