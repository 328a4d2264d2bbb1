#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quillane {

// Reads the number a text begins with: blanks, tabs and line feeds are dropped
// wherever they stand; then a sign, digits, a "." and more digits and an
// exponent (E or D) are read up to the first character that does not fit.
// "&H" and "&O" introduce hexadecimal and octal numbers. A text that does not
// begin with a number reads 0. A number beyond double's range gives nullopt,
// so callers can leave their fields alone instead of writing "inf".
std::optional<double> readLeadingNumber(QStringView text);

// The shortest decimal text of a value rounded to 15 significant digits:
// "." as decimal point, no separators, no trailing zeros; magnitudes of 1E+15
// and more or below 0.0001 are written with an exponent ("1E+15", "1.5E-07").
// Infinity and NaN have no text: nullopt.
std::optional<QString> numberText(double value);

// The text of number(a) + number(b), or of number(a) - number(b): nullopt when
// either number or the result lies beyond double's range.
std::optional<QString> sumText(QStringView a, QStringView b);
std::optional<QString> differenceText(QStringView a, QStringView b);

} // namespace quillane
