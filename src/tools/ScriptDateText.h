#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quillane {

// Dates as text, always in the US English convention whatever the machine's
// locale, so an expression gives the same answer everywhere.

// Reads a date and/or time: "1/31/2026", "2026-01-31", "January 31, 2026",
// "31 Jan 2026", "3:04 PM", "1/31/2026 15:04:05". Month comes first in
// numeric dates unless that cannot be a month. nullopt if it is no date.
std::optional<double> parseDateText(QStringView text);

QString generalDateText(double serial); // "1/31/2026 3:04:05 PM", parts left out when zero
QString longDateText(double serial); // "Saturday, January 31, 2026"
QString shortDateText(double serial); // "1/31/2026"
QString longTimeText(double serial); // "3:04:05 PM"
QString shortTimeText(double serial); // "15:04"

// English names, month 1-12 and weekday 1-7 from Sunday.
QString monthName(int month, bool abbreviated);
QString weekdayName(int weekday, bool abbreviated);

} // namespace quillane
