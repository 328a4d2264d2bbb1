/*
 * Built-in conversion functions: CBool, CByte, CCur, CDate/CVDate, CDbl, CInt, CLng, CSng, CStr,
 * Hex and Oct. Each one reads its argument through numberArgument, toText or toDateSerial. Where
 * the target type is whole, the value is rounded half to even. A result that leaves the target
 * type's range throws Overflow.
 */
#include "tools/ScriptArguments.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptError.h"
#include "tools/ScriptFunctionTables.h"

#include <cmath>

namespace quillane {
namespace {

using T = ScriptType;
using V = ScriptValue;

V fCDbl(const V *a, int, ScriptHost &)
{
    return doubleResult(numberArgument(a[0]));
}

V wholeIn(const V &v, double low, double high, T type)
{
    const double r = roundHalfEven(numberArgument(v));
    // The negated test also rejects NaN. Example: CInt(2.5) gives 2, while CInt(32767.5) rounds to
    // 32768 and overflows.
    if (!(r >= low && r <= high))
        throwScriptError(ScriptErrors::Overflow);
    return V::number(type, r);
}

V fCInt(const V *a, int, ScriptHost &)
{
    return wholeIn(a[0], -32768, 32767, T::Integer);
}

V fCLng(const V *a, int, ScriptHost &)
{
    return wholeIn(a[0], -2147483648.0, 2147483647.0, T::Long);
}

V fCByte(const V *a, int, ScriptHost &)
{
    if (a[0].is(T::Boolean)) // True is all bits set: 255
        return V::number(T::Byte, a[0].number() != 0 ? 255 : 0);
    return wholeIn(a[0], 0, 255, T::Byte);
}

V fCSng(const V *a, int, ScriptHost &)
{
    return V::number(T::Single, toSingle(numberArgument(a[0])));
}

V fCCur(const V *a, int, ScriptHost &)
{
    // Rounds half to even at four decimal places by scaling by 10000, then checks against the
    // Currency limit. The negated test also catches NaN.
    const double r = roundHalfEven(numberArgument(a[0]) * 10000) / 10000;
    if (!(std::fabs(r) <= kMaxCurrency))
        throwScriptError(ScriptErrors::Overflow);
    return V::number(T::Currency, r);
}

V fCBool(const V *a, int, ScriptHost &)
{
    if (a[0].is(T::String)) {
        const QString t = a[0].text().trimmed();
        // Only a String is tested for the words True and False, ignoring case and surrounding
        // blanks. Any other text must read as a number.
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return V::boolean(true);
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return V::boolean(false);
    }
    return V::boolean(numberArgument(a[0]) != 0);
}

V fCStr(const V *a, int, ScriptHost &)
{
    return V::string(toText(a[0]));
}

// Hex and Oct: an Integer-sized value in 16 bits, anything else in 32.
V radixText(const V &v, int base)
{
    if (v.is(T::Null))
        return v;
    const std::int32_t n = roundToLong(numberArgument(v));
    // Example: Integer -1 keeps 16 bits and prints FFFF, while Long -1 prints FFFFFFFF. Empty and
    // Boolean count as Integer-sized.
    const bool narrow = isIntegerLike(v.type()) && n >= -32768 && n <= 32767;
    const std::uint32_t bits = narrow ? std::uint16_t(n) : std::uint32_t(n);
    return V::string(QString::number(bits, base).toUpper());
}

V fHex(const V *a, int, ScriptHost &)
{
    return radixText(a[0], 16);
}

V fOct(const V *a, int, ScriptHost &)
{
    return radixText(a[0], 8);
}

V fCDate(const V *a, int, ScriptHost &)
{
    return V::number(T::Date, toDateSerial(a[0]));
}

// CVDate shares fCDate, so the two names convert alike.
constexpr ScriptFunction kFunctions[] = {
    { "CBool", 1, 1, fCBool },
    { "CByte", 1, 1, fCByte },
    { "CCur", 1, 1, fCCur },
    { "CDate", 1, 1, fCDate },
    { "CDbl", 1, 1, fCDbl },
    { "CInt", 1, 1, fCInt },
    { "CLng", 1, 1, fCLng },
    { "CSng", 1, 1, fCSng },
    { "CStr", 1, 1, fCStr },
    { "CVDate", 1, 1, fCDate },
    { "Hex", 1, 1, fHex },
    { "Oct", 1, 1, fOct },
};

} // namespace

ScriptFunctionTable conversionFunctions()
{
    return scriptFunctionTable(kFunctions);
}

} // namespace quillane
