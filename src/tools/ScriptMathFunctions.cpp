/*
 * Implements the numeric built-ins. Most take one number and return Double. Abs, Fix, Int and
 * Round keep their argument's kind through keepKind and pass Null through unchanged. Rnd draws
 * from the calling engine's random sequence through ScriptHost, so each engine keeps its own
 * sequence.
 */
#include "tools/ScriptArguments.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptError.h"
#include "tools/ScriptFunctionTables.h"
#include "tools/ScriptRandom.h"

#include <charconv>
#include <cmath>

namespace quillane {
namespace {

using T = ScriptType;
using V = ScriptValue;

// Abs, Fix, Int and Round keep integer kinds, Currency, Single and Date;
// Boolean and Empty become Integer, texts Double.
V keepKind(const V &v, double r)
{
    switch (v.type()) {
    case T::Empty:
    case T::Boolean:
    case T::Integer:
        return wholeNumber(r, T::Integer);
    case T::Long:
        return wholeNumber(r, T::Long);
    case T::Byte:
    case T::Single:
    case T::Currency:
    case T::Date:
        return V::number(v.type(), r);
    default:
        return doubleResult(r);
    }
}

V fAbs(const V *a, int, ScriptHost &)
{
    if (a[0].is(T::Null))
        return a[0];
    const double r = std::fabs(numberArgument(a[0]));
    // The absolute value of a Date comes back as Double rather than Date.
    return a[0].is(T::Date) ? V::number(T::Double, r) : keepKind(a[0], r);
}

V fFix(const V *a, int, ScriptHost &)
{
    return a[0].is(T::Null) ? a[0] : keepKind(a[0], std::trunc(numberArgument(a[0])));
}

V fInt(const V *a, int, ScriptHost &)
{
    return a[0].is(T::Null) ? a[0] : keepKind(a[0], std::floor(numberArgument(a[0])));
}

V fSgn(const V *a, int, ScriptHost &)
{
    const double x = numberArgument(a[0]);
    // The result is always Integer, whatever the argument's kind.
    return V::number(T::Integer, x > 0 ? 1 : x < 0 ? -1 : 0);
}

V fAtn(const V *a, int, ScriptHost &)
{
    return doubleResult(std::atan(numberArgument(a[0])));
}

V fCos(const V *a, int, ScriptHost &)
{
    return doubleResult(std::cos(numberArgument(a[0])));
}

V fSin(const V *a, int, ScriptHost &)
{
    return doubleResult(std::sin(numberArgument(a[0])));
}

V fTan(const V *a, int, ScriptHost &)
{
    return doubleResult(std::tan(numberArgument(a[0])));
}

V fExp(const V *a, int, ScriptHost &)
{
    return doubleResult(std::exp(numberArgument(a[0])));
}

V fLog(const V *a, int, ScriptHost &)
{
    const double x = numberArgument(a[0]);
    // Written as !(x > 0) so that zero, negatives and NaN all fail.
    if (!(x > 0))
        throwScriptError(ScriptErrors::InvalidCall);
    return doubleResult(std::log(x));
}

V fSqr(const V *a, int, ScriptHost &)
{
    const double x = numberArgument(a[0]);
    if (x < 0)
        throwScriptError(ScriptErrors::InvalidCall);
    return doubleResult(std::sqrt(x));
}

// Rounds the exact binary value, so 2.675 (really 2.67499…) gives 2.67 and
// only true ties such as 0.125 go to the even digit.
double roundToDigits(double x, int digits)
{
    if (digits > 340) // finer than any double's digits: nothing to round
        return x;
    // Fixed notation of the largest double at 340 places needs 309 integer digits plus sign, point
    // and 340 decimals, about 651 characters, which fits the buffer.
    char buffer[720];
    // to_chars rounds the exact binary value correctly, and from_chars reads the rounded text
    // back; if writing fails, x is returned as is.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, digits);
    double r = x;
    if (written.ec == std::errc())
        std::from_chars(buffer, written.ptr, r);
    return r;
}

V fRound(const V *a, int count, ScriptHost &)
{
    if (a[0].is(T::Null))
        return a[0];
    const double x = numberArgument(a[0]);
    // The digit count is rounded to a whole number first, and a negative count is an invalid call.
    const int digits = givenArgument(a, count, 1) ? roundToLong(numberArgument(a[1])) : 0;
    if (digits < 0)
        throwScriptError(ScriptErrors::InvalidCall);
    // Booleans come back unchanged once the arguments have been checked.
    if (a[0].is(T::Boolean))
        return a[0];
    return keepKind(a[0], digits == 0 ? roundHalfEven(x) : roundToDigits(x, digits));
}

V fRnd(const V *a, int count, ScriptHost &host)
{
    // Without an argument Rnd behaves as Rnd(1). The argument is narrowed to Single before it
    // reaches the random sequence.
    const float x = givenArgument(a, count, 0) ? toSingle(numberArgument(a[0])) : 1.0f;
    return V::number(T::Single, host.random().next(x));
}

V fRGB(const V *a, int, ScriptHost &)
{
    double r = 0;
    // Arguments are folded from the third down, so blue is the high byte. RGB(255, 128, 0) gives
    // 0, then 128, then 128 × 256 + 255 = 33023. Values over 255 are held at 255, and negatives
    // are refused.
    for (int i = 2; i >= 0; --i) {
        const std::int32_t c = roundToLong(numberArgument(a[i]));
        if (c < 0)
            throwScriptError(ScriptErrors::InvalidCall);
        r = r * 256 + (c > 255 ? 255 : c);
    }
    return V::number(T::Long, r);
}

constexpr ScriptFunction kFunctions[] = {
    { "Abs", 1, 1, fAbs },
    { "Atn", 1, 1, fAtn },
    { "Cos", 1, 1, fCos },
    { "Exp", 1, 1, fExp },
    { "Fix", 1, 1, fFix },
    { "Int", 1, 1, fInt },
    { "Log", 1, 1, fLog },
    { "RGB", 3, 3, fRGB },
    { "Rnd", 0, 1, fRnd },
    { "Round", 1, 2, fRound },
    { "Sgn", 1, 1, fSgn },
    { "Sin", 1, 1, fSin },
    { "Sqr", 1, 1, fSqr },
    { "Tan", 1, 1, fTan },
};

} // namespace

ScriptFunctionTable mathFunctions()
{
    return scriptFunctionTable(kFunctions);
}

} // namespace quillane
