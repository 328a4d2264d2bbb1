#include "tools/ScriptArguments.h"

#include "tools/ScriptConversions.h"
#include "tools/ScriptError.h"

#include <cmath>

namespace quillane {

double numberArgument(const ScriptValue &value)
{
    return toDouble(value);
}

std::int32_t wholeArgument(const ScriptValue &value)
{
    // Rounds half to even, then throws Overflow outside the 32-bit range: 2.5 gives 2 and 3.5
    // gives 4.
    return roundToLong(toDouble(value));
}

bool flagArgument(const ScriptValue &value)
{
    return toDouble(value) != 0;
}

QString textArgument(const ScriptValue &value)
{
    return toText(value);
}

bool anyNull(const ScriptValue *arguments, int count)
{
    for (int i = 0; i < count; ++i) {
        if (arguments[i].is(ScriptType::Null))
            return true;
    }
    return false;
}

bool givenArgument(const ScriptValue *arguments, int count, int index)
{
    // An index at or past count counts as left out, so trailing optional arguments need no slot.
    return index < count && !arguments[index].is(ScriptType::Missing);
}

std::int32_t optionalWhole(const ScriptValue *arguments, int count, int index, std::int32_t fallback)
{
    return givenArgument(arguments, count, index) ? wholeArgument(arguments[index]) : fallback;
}

bool optionalFlag(const ScriptValue *arguments, int count, int index, bool fallback)
{
    return givenArgument(arguments, count, index) ? flagArgument(arguments[index]) : fallback;
}

Qt::CaseSensitivity compareArgument(const ScriptValue *arguments, int count, int index)
{
    const std::int32_t mode = optionalWhole(arguments, count, index, 0);
    requireArgument(mode == 0 || mode == 1);
    return mode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

int firstDayArgument(const ScriptValue *arguments, int count, int index)
{
    const std::int32_t first = optionalWhole(arguments, count, index, 1);
    requireArgument(first >= 0 && first <= 7);
    // Here 0 stands for Sunday (1). Values such as 8 or -1 fail requireArgument with Invalid
    // procedure call.
    return first == 0 ? 1 : first;
}

void requireArgument(bool condition)
{
    if (!condition)
        throwScriptError(ScriptErrors::InvalidCall);
}

ScriptValue doubleResult(double value)
{
    // NaN is checked first because isfinite is also false for NaN, which would otherwise report
    // Overflow.
    if (std::isnan(value))
        throwScriptError(ScriptErrors::InvalidCall);
    if (!std::isfinite(value))
        throwScriptError(ScriptErrors::Overflow);
    return ScriptValue::number(ScriptType::Double, value);
}

ScriptValue longResult(double value)
{
    // Example: 40000 stays Long, while 3e9 lies past the Long range and comes back as Double.
    return wholeNumber(value, ScriptType::Long);
}

ScriptValue integerResult(int value)
{
    return ScriptValue::number(ScriptType::Integer, value);
}

} // namespace quillane
