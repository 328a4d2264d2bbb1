#pragma once

#include "common/Decimal.h"

#include <QString>
#include <QStringView>

namespace quillane {

// How an amount the user typed reads: the one rule the register page and
// everything that reads saved pages (export, history) share.
//
// Readable: blanks around the text, an optional sign, an optional "$"
// (before or after the sign), digits either plain or in valid thousands
// groups ("1,250.00", "12,345,678.9"), then "." and more digits. Anything
// else ("abc", "1,25", "20 dollars", "12-3", "1e400") is unreadable, with a
// reason a person can act on. An empty or blank text is blank.
struct AmountReading {
    enum class Kind { Blank, Readable, Unreadable };

    Kind kind = Kind::Blank;
    Decimal value;  // exact; zero unless readable
    QString reason; // why it is unreadable; empty otherwise

    bool isBlank() const { return kind == Kind::Blank; }
    bool isReadable() const { return kind == Kind::Readable; }
    bool isUnreadable() const { return kind == Kind::Unreadable; }
};

// The character between whole units and fractions. Bank files from much of
// Europe write "1.234,56"; with Comma the roles of "." and "," swap and the
// rule is otherwise the same.
enum class DecimalMark { Point, Comma };

AmountReading readAmount(QStringView text, DecimalMark mark = DecimalMark::Point);

} // namespace quillane
