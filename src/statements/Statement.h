#pragma once

#include "common/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace quillane {

// One booking as the bank reports it.
struct StatementTransaction {
    QDate date;
    Decimal amount; // signed: money out is negative
    QString checkNumber;
    QString payee;
    QString memo;
    // The bank's own id (OFX FITID); for formats without one, an id made
    // from the booking's content and its place among equal bookings, so the
    // same statement read twice gives the same ids.
    QString bankId;
    int line = 0; // where the booking stands in the file; 0 when unknown

    bool operator==(const StatementTransaction &other) const
    {
        return date == other.date && amount == other.amount && checkNumber == other.checkNumber
            && payee == other.payee && memo == other.memo && bankId == other.bankId;
    }
};

struct Statement {
    QString accountId; // empty when the file names none
    QDate firstDate;   // the period; from the file, else first and last booking
    QDate lastDate;
    std::optional<Decimal> closingBalance;
    QList<StatementTransaction> transactions;
};

// A statement, or why there is none. `cancelled` when the caller stopped it.
struct StatementResult {
    std::optional<Statement> statement;
    QString error;
    bool cancelled = false;
    // A CSV whose columns nothing names: a layout must be made for it.
    bool needsCsvLayout = false;
    // The saved layout a CSV was read through because of its shape.
    QString csvLayoutName;

    bool ok() const { return statement.has_value(); }
    static StatementResult success(Statement statement)
    {
        StatementResult result;
        result.statement = std::move(statement);
        return result;
    }
    static StatementResult failure(QString error)
    {
        StatementResult result;
        result.error = std::move(error);
        return result;
    }
    static StatementResult stopped()
    {
        StatementResult result = failure(QStringLiteral("cancelled"));
        result.cancelled = true;
        return result;
    }
};

} // namespace quillane
