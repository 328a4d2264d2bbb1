#pragma once

// What every statement a reader accepts must satisfy, whatever the input.
#include "statements/Statement.h"

#include <QSet>

#include <cstdlib>

inline void checkStatement(const quillane::StatementResult &result)
{
    if (result.ok() == !result.error.isEmpty())
        std::abort(); // a statement and an error, or neither
    if (!result.ok())
        return;
    const quillane::Statement &statement = *result.statement;
    QSet<QString> ids;
    for (const quillane::StatementTransaction &transaction : statement.transactions) {
        if (!transaction.date.isValid() || transaction.bankId.isEmpty())
            std::abort();
        ids.insert(transaction.bankId);
    }
    if (ids.size() != statement.transactions.size())
        std::abort(); // ids tell every booking apart
    if (!statement.transactions.isEmpty()
        && (!statement.firstDate.isValid() || !statement.lastDate.isValid()))
        std::abort();
}
