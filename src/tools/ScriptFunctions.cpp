#include "tools/ScriptFunctions.h"

#include "tools/ScriptConversions.h"
#include "tools/ScriptError.h"
#include "tools/ScriptRandom.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace quillane {
namespace {

using T = ScriptType;
using V = ScriptValue;

// A numeric argument of a function that has no value for Null.
double number(const V &v)
{
    return toDouble(v);
}

V doubleResult(double r)
{
    if (std::isnan(r))
        throwScriptError(ScriptErrors::InvalidCall);
    if (!std::isfinite(r))
        throwScriptError(ScriptErrors::Overflow);
    return V::number(T::Double, r);
}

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

V fAbs(const V *a, int, ScriptRandom &)
{
    if (a[0].is(T::Null))
        return a[0];
    const double r = std::fabs(number(a[0]));
    return a[0].is(T::Date) ? V::number(T::Double, r) : keepKind(a[0], r);
}

V fFix(const V *a, int, ScriptRandom &)
{
    return a[0].is(T::Null) ? a[0] : keepKind(a[0], std::trunc(number(a[0])));
}

V fInt(const V *a, int, ScriptRandom &)
{
    return a[0].is(T::Null) ? a[0] : keepKind(a[0], std::floor(number(a[0])));
}

V fSgn(const V *a, int, ScriptRandom &)
{
    const double x = number(a[0]);
    return V::number(T::Integer, x > 0 ? 1 : x < 0 ? -1 : 0);
}

V fAtn(const V *a, int, ScriptRandom &)
{
    return doubleResult(std::atan(number(a[0])));
}

V fCos(const V *a, int, ScriptRandom &)
{
    return doubleResult(std::cos(number(a[0])));
}

V fSin(const V *a, int, ScriptRandom &)
{
    return doubleResult(std::sin(number(a[0])));
}

V fTan(const V *a, int, ScriptRandom &)
{
    return doubleResult(std::tan(number(a[0])));
}

V fExp(const V *a, int, ScriptRandom &)
{
    return doubleResult(std::exp(number(a[0])));
}

V fLog(const V *a, int, ScriptRandom &)
{
    const double x = number(a[0]);
    if (!(x > 0))
        throwScriptError(ScriptErrors::InvalidCall);
    return doubleResult(std::log(x));
}

V fSqr(const V *a, int, ScriptRandom &)
{
    const double x = number(a[0]);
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
    char buffer[720];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, digits);
    double r = x;
    if (written.ec == std::errc())
        std::from_chars(buffer, written.ptr, r);
    return r;
}

V fRound(const V *a, int count, ScriptRandom &)
{
    if (a[0].is(T::Null))
        return a[0];
    const double x = number(a[0]);
    const int digits = count > 1 ? roundToLong(number(a[1])) : 0;
    if (digits < 0)
        throwScriptError(ScriptErrors::InvalidCall);
    if (a[0].is(T::Boolean))
        return a[0];
    return keepKind(a[0], digits == 0 ? roundHalfEven(x) : roundToDigits(x, digits));
}

V fRnd(const V *a, int count, ScriptRandom &random)
{
    const float x = count > 0 ? toSingle(number(a[0])) : 1.0f;
    return V::number(T::Single, random.next(x));
}

V fCDbl(const V *a, int, ScriptRandom &)
{
    return doubleResult(number(a[0]));
}

V wholeIn(const V &v, double low, double high, T type)
{
    const double r = roundHalfEven(number(v));
    if (!(r >= low && r <= high))
        throwScriptError(ScriptErrors::Overflow);
    return V::number(type, r);
}

V fCInt(const V *a, int, ScriptRandom &)
{
    return wholeIn(a[0], -32768, 32767, T::Integer);
}

V fCLng(const V *a, int, ScriptRandom &)
{
    return wholeIn(a[0], -2147483648.0, 2147483647.0, T::Long);
}

V fCByte(const V *a, int, ScriptRandom &)
{
    if (a[0].is(T::Boolean)) // True is all bits set: 255
        return V::number(T::Byte, a[0].number() != 0 ? 255 : 0);
    return wholeIn(a[0], 0, 255, T::Byte);
}

V fCSng(const V *a, int, ScriptRandom &)
{
    return V::number(T::Single, toSingle(number(a[0])));
}

V fCCur(const V *a, int, ScriptRandom &)
{
    const double r = roundHalfEven(number(a[0]) * 10000) / 10000;
    if (!(std::fabs(r) <= kMaxCurrency))
        throwScriptError(ScriptErrors::Overflow);
    return V::number(T::Currency, r);
}

V fCBool(const V *a, int, ScriptRandom &)
{
    if (a[0].is(T::String)) {
        const QString t = a[0].text().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return V::boolean(true);
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return V::boolean(false);
    }
    return V::boolean(number(a[0]) != 0);
}

V fCStr(const V *a, int, ScriptRandom &)
{
    return V::string(toText(a[0]));
}

// Hex and Oct: an Integer-sized value in 16 bits, anything else in 32.
V radixText(const V &v, int base)
{
    if (v.is(T::Null))
        return v;
    const std::int32_t n = roundToLong(number(v));
    const bool narrow = isIntegerLike(v.type()) && n >= -32768 && n <= 32767;
    const std::uint32_t bits = narrow ? std::uint16_t(n) : std::uint32_t(n);
    return V::string(QString::number(bits, base).toUpper());
}

V fHex(const V *a, int, ScriptRandom &)
{
    return radixText(a[0], 16);
}

V fOct(const V *a, int, ScriptRandom &)
{
    return radixText(a[0], 8);
}

V fLen(const V *a, int, ScriptRandom &)
{
    return a[0].is(T::Null) ? a[0] : wholeNumber(double(toText(a[0]).size()), T::Long);
}

V fAsc(const V *a, int, ScriptRandom &)
{
    const QString t = toText(a[0]);
    if (t.isEmpty())
        throwScriptError(ScriptErrors::InvalidCall);
    return V::number(T::Integer, t.at(0).unicode() > 32767 ? t.at(0).unicode() - 65536 : t.at(0).unicode());
}

V fVarType(const V *a, int, ScriptRandom &)
{
    return V::number(T::Integer, int(a[0].type()));
}

V fIsNumeric(const V *a, int, ScriptRandom &)
{
    switch (a[0].type()) {
    case T::Null:
    case T::Object:
    case T::Date:
        return V::boolean(false);
    case T::String:
        return V::boolean(readNumericText(a[0].text()).status == NumericText::Status::Number);
    default:
        return V::boolean(true);
    }
}

V fIsEmpty(const V *a, int, ScriptRandom &)
{
    return V::boolean(a[0].is(T::Empty));
}

V fIsNull(const V *a, int, ScriptRandom &)
{
    return V::boolean(a[0].is(T::Null));
}

V fRGB(const V *a, int, ScriptRandom &)
{
    double r = 0;
    for (int i = 2; i >= 0; --i) {
        const std::int32_t c = roundToLong(number(a[i]));
        if (c < 0)
            throwScriptError(ScriptErrors::InvalidCall);
        r = r * 256 + (c > 255 ? 255 : c);
    }
    return V::number(T::Long, r);
}

constexpr ScriptFunction kFunctions[] = {
    { "Abs", 1, 1, fAbs },
    { "Asc", 1, 1, fAsc },
    { "Atn", 1, 1, fAtn },
    { "CBool", 1, 1, fCBool },
    { "CByte", 1, 1, fCByte },
    { "CCur", 1, 1, fCCur },
    { "CDbl", 1, 1, fCDbl },
    { "CInt", 1, 1, fCInt },
    { "CLng", 1, 1, fCLng },
    { "Cos", 1, 1, fCos },
    { "CSng", 1, 1, fCSng },
    { "CStr", 1, 1, fCStr },
    { "Exp", 1, 1, fExp },
    { "Fix", 1, 1, fFix },
    { "Hex", 1, 1, fHex },
    { "Int", 1, 1, fInt },
    { "IsEmpty", 1, 1, fIsEmpty },
    { "IsNull", 1, 1, fIsNull },
    { "IsNumeric", 1, 1, fIsNumeric },
    { "Len", 1, 1, fLen },
    { "Log", 1, 1, fLog },
    { "Oct", 1, 1, fOct },
    { "RGB", 3, 3, fRGB },
    { "Rnd", 0, 1, fRnd },
    { "Round", 1, 2, fRound },
    { "Sgn", 1, 1, fSgn },
    { "Sin", 1, 1, fSin },
    { "Sqr", 1, 1, fSqr },
    { "Tan", 1, 1, fTan },
    { "VarType", 1, 1, fVarType },
};

struct NumberConstant {
    const char *name;
    double value;
};

constexpr NumberConstant kNumberConstants[] = {
    { "vbTrue", -1 },
    { "vbFalse", 0 },
    { "vbUseDefault", -2 },
    { "vbObjectError", -2147221504.0 },
    { "vbEmpty", 0 },
    { "vbNull", 1 },
    { "vbInteger", 2 },
    { "vbLong", 3 },
    { "vbSingle", 4 },
    { "vbDouble", 5 },
    { "vbCurrency", 6 },
    { "vbDate", 7 },
    { "vbString", 8 },
    { "vbObject", 9 },
    { "vbError", 10 },
    { "vbBoolean", 11 },
    { "vbVariant", 12 },
    { "vbDataObject", 13 },
    { "vbDecimal", 14 },
    { "vbByte", 17 },
    { "vbArray", 8192 },
    { "vbBinaryCompare", 0 },
    { "vbTextCompare", 1 },
    { "vbUseSystemDayOfWeek", 0 },
    { "vbSunday", 1 },
    { "vbMonday", 2 },
    { "vbTuesday", 3 },
    { "vbWednesday", 4 },
    { "vbThursday", 5 },
    { "vbFriday", 6 },
    { "vbSaturday", 7 },
    { "vbUseSystem", 0 },
    { "vbFirstJan1", 1 },
    { "vbFirstFourDays", 2 },
    { "vbFirstFullWeek", 3 },
    { "vbGeneralDate", 0 },
    { "vbLongDate", 1 },
    { "vbShortDate", 2 },
    { "vbLongTime", 3 },
    { "vbShortTime", 4 },
    { "vbOKOnly", 0 },
    { "vbOKCancel", 1 },
    { "vbAbortRetryIgnore", 2 },
    { "vbYesNoCancel", 3 },
    { "vbYesNo", 4 },
    { "vbRetryCancel", 5 },
    { "vbCritical", 16 },
    { "vbQuestion", 32 },
    { "vbExclamation", 48 },
    { "vbInformation", 64 },
    { "vbDefaultButton1", 0 },
    { "vbDefaultButton2", 256 },
    { "vbDefaultButton3", 512 },
    { "vbDefaultButton4", 768 },
    { "vbApplicationModal", 0 },
    { "vbSystemModal", 4096 },
    { "vbOK", 1 },
    { "vbCancel", 2 },
    { "vbAbort", 3 },
    { "vbRetry", 4 },
    { "vbIgnore", 5 },
    { "vbYes", 6 },
    { "vbNo", 7 },
    { "vbBlack", 0 },
    { "vbRed", 255 },
    { "vbGreen", 65280 },
    { "vbYellow", 65535 },
    { "vbBlue", 16711680 },
    { "vbMagenta", 16711935 },
    { "vbCyan", 16776960 },
    { "vbWhite", 16777215 },
};

struct TextConstant {
    const char *name;
    const char *text;
    int length;
};

constexpr TextConstant kTextConstants[] = {
    { "vbCr", "\r", 1 },
    { "vbLf", "\n", 1 },
    { "vbCrLf", "\r\n", 2 },
    { "vbNewLine", "\r\n", 2 },
    { "vbTab", "\t", 1 },
    { "vbNullString", "", 0 },
    { "vbNullChar", "\0", 1 },
    { "vbFormFeed", "\f", 1 },
    { "vbVerticalTab", "\v", 1 },
};

bool sameName(QStringView name, const char *known)
{
    return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
}

} // namespace

const ScriptFunction *findScriptFunction(QStringView name)
{
    for (const ScriptFunction &f : kFunctions) {
        if (sameName(name, f.name))
            return &f;
    }
    return nullptr;
}

ScriptValue callScriptFunction(
    const ScriptFunction &function, const ScriptValue *arguments, int count, ScriptRandom &random)
{
    if (count < function.minimumArguments || count > function.maximumArguments)
        throwScriptError(ScriptErrors::WrongArgumentCount, -1, QString::fromLatin1(function.name));
    return function.body(arguments, count, random);
}

std::optional<ScriptValue> findScriptConstant(QStringView name)
{
    for (const NumberConstant &c : kNumberConstants) {
        if (sameName(name, c.name))
            return wholeNumber(c.value, ScriptType::Integer);
    }
    for (const TextConstant &c : kTextConstants) {
        if (sameName(name, c.name))
            return ScriptValue::string(QString::fromLatin1(c.text, c.length));
    }
    return std::nullopt;
}

} // namespace quillane
