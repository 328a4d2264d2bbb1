#pragma once

#include "pages/DateReading.h"
#include "statements/Statement.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quillane {

// The largest statement file read: a year of bookings is well under a
// megabyte, and 100,000 bookings of OFX about 30 MB.
inline constexpr qint64 kMaxStatementBytes = qint64(64) << 20;

// The file's bytes, or (in `error`) why they cannot be read: missing,
// unreadable, a folder, or larger than the bound (checked before reading).
std::optional<QByteArray> readStatementBytes(const QString &path, QString *error);

// The file's bytes handed to `parse`, or the reason they cannot be read.
StatementResult parseStatementBytes(const QString &path,
                                    const std::function<StatementResult(const QByteArray &bytes)> &parse);

// "bank.csv, line 12: <what>" — every statement error names the file, and
// the line where there is one.
QString statementError(const QString &path, int line, const QString &what);

// Why a bank's date does not read as a booking's. A bank writes one date
// order throughout its file, so a date that reads only in the other order
// says the order chosen is wrong; it is not taken as it would be on a page.
QString statementDateProblem(const QString &text, const DateReading &date, DateOrder order);

} // namespace quillane
