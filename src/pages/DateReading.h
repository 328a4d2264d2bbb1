#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>

namespace quillane {

// Which number comes first in a numeric date such as "3/4/2026".
enum class DateOrder { MonthFirst, DayFirst };

// The order the locale's own short date uses ("M/d/yy" → month first).
DateOrder dateOrderOf(const QLocale &locale);

// How the free text of a Date field reads.
//
// Readable forms: ISO 8601 ("2026-03-01"), numbers separated by "/", "." or
// "-" in the chosen order with a two- or four-digit year ("3/1/26",
// "01.03.2026"), a four-digit year first ("2026/3/1"), and the locale's own
// short date, which is what the register writes when it fits the field. Two-
// digit years 00..68 are 2000..2068, 69..99 are 1969..1999, as POSIX reads them.
// A numeric date that does not read in the chosen order but would in the
// other ("13/1/2026" read month first) is ambiguous: the order is wrong for it.
struct DateReading {
    enum class Kind { Blank, Readable, Ambiguous, Unreadable };

    Kind kind = Kind::Blank;
    QDate date; // valid only when readable
    QString reason; // why it is ambiguous or unreadable

    bool isBlank() const { return kind == Kind::Blank; }
    bool isReadable() const { return kind == Kind::Readable; }
};

DateReading readDate(QStringView text, DateOrder order, const QLocale &locale = QLocale());

} // namespace quillane
