#pragma once

#include "tools/ScriptValue.h"

#include <QString>

#include <cstdint>

namespace quillane {

// Helpers the built-in functions share to read their arguments and build
// their results; errors are thrown as ScriptException.

double numberArgument(const ScriptValue &value); // CDbl; Null is an error
std::int32_t wholeArgument(const ScriptValue &value); // rounded half to even into Long
bool flagArgument(const ScriptValue &value); // non-zero is true
QString textArgument(const ScriptValue &value); // CStr; Null is an error
bool anyNull(const ScriptValue *arguments, int count);

// Whether the optional argument at index was given (not left out, at the end
// or between commas).
bool givenArgument(const ScriptValue *arguments, int count, int index);
// An optional argument: `fallback` when it was left out.
std::int32_t optionalWhole(const ScriptValue *arguments, int count, int index, std::int32_t fallback);
bool optionalFlag(const ScriptValue *arguments, int count, int index, bool fallback);
// The compare argument of the text functions: 0 binary (the default), 1 text.
Qt::CaseSensitivity compareArgument(const ScriptValue *arguments, int count, int index);
// The first-day-of-week argument: 1 Sunday … 7 Saturday; 0 is the convention's Sunday.
int firstDayArgument(const ScriptValue *arguments, int count, int index);

// Throws Invalid procedure call or argument unless `condition` holds.
void requireArgument(bool condition);

ScriptValue doubleResult(double value); // NaN and infinities are errors
ScriptValue longResult(double value); // Long, or Double beyond it
ScriptValue integerResult(int value);

} // namespace quillane
