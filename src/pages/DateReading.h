#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillane {

// Which number comes first in a numeric date such as "3/4/2026".
enum class DateOrder { MonthFirst, DayFirst };

// The numeric form the register writes a date in when the locale's own short
// date does not fit the field: that format with month numbers and a two-digit
// year ("dd/MM/yy" for en_GB; a year written first keeps its four digits),
// and "MM/dd/yy" for the C locale, as the C
// library's own %x writes it (C.UTF-8 is that locale to Qt).
QString numericDateFormat(const QLocale &locale);

// The order of the numeric form above, so that what the register writes is
// read back as the same day ("MM/dd/yy" → month first).
DateOrder dateOrderOf(const QLocale &locale);

// How the free text of a Date field reads.
//
// Readable forms: ISO 8601 ("2026-03-01"), numbers separated by "/", "." or
// "-" in the chosen order with a two- or four-digit year ("3/1/26",
// "01.03.2026"), a four-digit year first ("2026/3/1"), and the locale's own
// short date, which is what the register writes when it fits the field. Two-
// digit years 00..68 are 2000..2068, 69..99 are 1969..1999, as POSIX reads them.
// A numeric date that does not read in the chosen order but does in the
// other ("13/1/2026" read month first) is read in the only order it has,
// with a note. Month and day alone ("3/1") have no year: the page around
// them gives it (see dateNear).
struct DateReading {
    enum class Kind { Blank, Readable, OtherOrder, NoYear, Unreadable };

    Kind kind = Kind::Blank;
    QDate date; // valid when readable or read in the other order
    int month = 0; // month and day of a date without a year
    int day = 0;
    QString reason; // the note on a date read in the other order; why a date is unreadable

    bool isBlank() const { return kind == Kind::Blank; }
    // A whole date, in whichever order it reads.
    bool isReadable() const { return kind == Kind::Readable || kind == Kind::OtherOrder; }
    // A whole date in the order asked for: what a bank's file, written in
    // one order throughout, must hold.
    bool readsInOrder() const { return kind == Kind::Readable; }
    bool hasNoYear() const { return kind == Kind::NoYear; }
};

DateReading readDate(QStringView text, DateOrder order, const QLocale &locale = QLocale());

// The year for a month and day written without one: the date nearest to the
// reference (a dated row beside it), when within six months of it; none for a
// 29 February with no leap year that near.
std::optional<QDate> dateNear(int month, int day, QDate reference);

} // namespace quillane
