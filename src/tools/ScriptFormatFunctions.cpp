/*
 * Implements FormatNumber, FormatCurrency, FormatPercent and FormatDateTime. The three number
 * formats share one path: styleArguments reads the optional decimals and tristate flags, and
 * roundedDigits rounds the absolute value into plain digits with a known count of integer places.
 * numberText then groups, prefixes and signs those digits. FormatDateTime only picks one of the
 * date text helpers by its second argument.
 */
#include "tools/ScriptArguments.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptDateText.h"
#include "tools/ScriptFunctionTables.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quillane {
namespace {

using T = ScriptType;
using V = ScriptValue;

// The US English number format: "," groups thousands, "." before the
// decimals, "-" before a negative amount, a zero before the point.
struct NumberStyle {
    // Places after the point; the default of 2 holds when the argument is -1.
    int decimals = 2;
    // Whether a value below one shows a 0 before the point.
    bool leadingZero = true;
    bool parentheses = false;
    bool grouping = true;
};

// Tristate arguments: -2 (vbUseDefault) keeps the default, 0 is off.
bool tristate(const V *a, int n, int index, bool fallback)
{
    // -2 is passed as the default, so a flag left out keeps the fallback; any nonzero value, such
    // as -1, turns it on.
    const std::int32_t v = optionalWhole(a, n, index, -2);
    return v == -2 ? fallback : v != 0;
}

NumberStyle styleArguments(const V *a, int n, bool parentheses)
{
    NumberStyle style;
    // Decimals must lie in -1..99, and -1 keeps two places.
    const std::int32_t decimals = optionalWhole(a, n, 1, -1);
    requireArgument(decimals >= -1 && decimals <= 99);
    if (decimals >= 0)
        style.decimals = decimals;
    style.leadingZero = tristate(a, n, 2, true);
    // Every caller passes false, so negatives show with a minus sign unless the fourth argument
    // asks for parentheses.
    style.parentheses = tristate(a, n, 3, parentheses);
    style.grouping = tristate(a, n, 4, true);
    return style;
}

// |value| rounded half away from zero at `decimals`, from its 15 significant
// digits, so 1.005 rounds as the 1.005 the user wrote.
std::string roundedDigits(double value, int decimals, int *integerDigits)
{
    char buffer[32];
    // Scientific form with 14 decimals gives 15 significant digits, such as 1.00500000000000e+00
    // for 1.005.
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buffer, written.ptr);
    // Dropping the point leaves 100500000000000; exponent 0 gives point 1, which is one integer
    // digit.
    std::string digits = text.substr(0, 1) + text.substr(2, 14);
    int point = std::stoi(text.substr(text.find('e') + 1)) + 1; // value = 0.digits × 10^point
    // keep counts the digits left after rounding. For 1.005 at 2 decimals keep is 3 and digits[3]
    // is 5, so 100 becomes 101, read as 1.01. A carry through nines, as 9.996 turning 999 into
    // 000, inserts a leading 1 and moves the point, giving 10.00.
    const int keep = point + decimals;
    // With keep below zero, as for 0.0004 at 2 decimals where keep is -1, everything rounds to
    // zero.
    if (keep < 0) {
        digits.clear();
    } else if (keep < int(digits.size())) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        for (int i = keep - 1; up && i >= -1; --i) {
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            } else {
                ++digits[i];
            }
            break;
        }
    }
    // Pad so that every integer and decimal place has a digit.
    if (point < 0) {
        digits.insert(0, std::size_t(-point), '0');
        point = 0;
    }
    digits.resize(std::size_t(point + decimals), '0');
    *integerDigits = point;
    return digits;
}

QString numberText(double value, const NumberStyle &style, const QString &prefix, const QString &suffix)
{
    int integerDigits = 0;
    const std::string digits = roundedDigits(value, style.decimals, &integerDigits);
    QString whole = QString::fromLatin1(digits.data(), integerDigits);
    if (style.grouping) {
        // Commas go in from the right every three digits: 1234567 gets one at 4 and one at 1,
        // giving 1,234,567.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char(','));
    }
    if (whole.isEmpty() && style.leadingZero)
        whole = QStringLiteral("0");
    QString text = prefix + whole;
    if (style.decimals > 0)
        text += QLatin1Char('.') + QString::fromLatin1(digits.data() + integerDigits, style.decimals);
    text += suffix;
    // A value that rounds to all zeros, such as -0.004 at 2 decimals, shows with no sign.
    const bool negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    if (!negative)
        return text;
    // The sign goes outside the prefix and suffix, as in -$1.50 or ($1.50).
    return style.parentheses ? QLatin1Char('(') + text + QLatin1Char(')') : QLatin1Char('-') + text;
}

V fFormatNumber(const V *a, int n, ScriptHost &)
{
    const double x = numberArgument(a[0]);
    return V::string(numberText(x, styleArguments(a, n, false), QString(), QString()));
}

V fFormatCurrency(const V *a, int n, ScriptHost &)
{
    const double x = numberArgument(a[0]);
    return V::string(numberText(x, styleArguments(a, n, false), QStringLiteral("$"), QString()));
}

V fFormatPercent(const V *a, int n, ScriptHost &)
{
    // Scaling comes before rounding, so 0.125 with 1 decimal gives 12.5%.
    const double x = numberArgument(a[0]) * 100;
    return V::string(numberText(x, styleArguments(a, n, false), QString(), QStringLiteral("%")));
}

V fFormatDateTime(const V *a, int n, ScriptHost &)
{
    const double serial = toDateSerial(a[0]);
    // Named formats 0 to 4 pick general, long date, short date, long time or short time; any other
    // value is an invalid argument.
    switch (optionalWhole(a, n, 1, 0)) {
    case 0:
        return V::string(generalDateText(serial));
    case 1:
        return V::string(longDateText(serial));
    case 2:
        return V::string(shortDateText(serial));
    case 3:
        return V::string(longTimeText(serial));
    case 4:
        return V::string(shortTimeText(serial));
    default:
        requireArgument(false);
        return {};
    }
}

// Each entry gives the name, the least and the most arguments, and the body.
constexpr ScriptFunction kFunctions[] = {
    { "FormatCurrency", 1, 5, fFormatCurrency },
    { "FormatDateTime", 1, 2, fFormatDateTime },
    { "FormatNumber", 1, 5, fFormatNumber },
    { "FormatPercent", 1, 5, fFormatPercent },
};

} // namespace

ScriptFunctionTable formatFunctions()
{
    return scriptFunctionTable(kFunctions);
}

} // namespace quillane
