#pragma once

#include "tools/ScriptValue.h"

#include <QStringView>

#include <cstdint>
#include <optional>

namespace quillane {

// Limits of the value types.
inline constexpr double kMaxCurrency = 922337203685477.5807;
// Texts beyond 16M characters are Out of memory: no expression needs them,
// and Space(2E9) must not take the machine's memory.
inline constexpr qsizetype kMaxTextLength = qsizetype(1) << 24;
void requireTextLength(qsizetype length);

// A text read as a number the way the engine reads numeric strings (en-US):
// blanks around, a sign, a "$", "," between digits as thousands separators,
// "." as decimal point, an exponent, parentheses for a negative amount, or
// "&H"/"&O" digits.
struct NumericText {
    enum class Status { Number, NotNumeric, Overflow };
    Status status = Status::NotNumeric;
    double value = 0;
};
NumericText readNumericText(QStringView text);

// The value of one digit in base 16 or 8 (either case), -1 if it is none.
int radixDigit(QChar c, int base);

// "&H"/"&O" digits: 16-bit two's complement while the value fits 16 bits and
// no "&" follows, 32-bit otherwise; nullopt beyond 32 bits.
std::optional<std::int32_t> radixLiteralValue(std::uint64_t value, bool longSuffix);

// The value as a Single; Overflow beyond its range.
float toSingle(double value);

// Round half to even, as the engine rounds to whole numbers.
double roundHalfEven(double value);
// Round half to even into the Long range; Overflow beyond it.
std::int32_t roundToLong(double value);

// The value as a double (CDbl): Empty is 0, True -1, a date its serial
// number; Null, Nothing and non-numeric texts are errors.
double toDouble(const ScriptValue &value);
// The value as a text (CStr): numbers in their shortest form, "True"/"False",
// dates as m/d/yyyy h:mm:ss AM/PM; Null is an error.
QString toText(const ScriptValue &value);
// The value as a date serial (CDate): dates and numbers as they are, texts
// read as dates; Null is an error, and so is a serial beyond the date range.
double toDateSerial(const ScriptValue &value);

// Integer and Long hold whole numbers; this picks the narrowest of Integer,
// Long and Double that is at least as wide as `atLeast`.
ScriptValue wholeNumber(double value, ScriptType atLeast = ScriptType::Integer);
// Integer, Byte, Boolean and Empty: operands that keep 16-bit results.
bool isIntegerLike(ScriptType type);

} // namespace quillane
