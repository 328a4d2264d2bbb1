/*
 * Provides the shared conversion layer for script values. It reads numeric text, either decimal
 * (with sign, parentheses, currency sign, thousands commas and exponent) or &H/&O radix literals.
 * It converts ScriptValues to double, text or date serial, rounds half to even, and range-checks
 * values into Single, Long, Integer and Double. readNumericText gathers the digits into ASCII and
 * hands them to decimalValue, which parses with std::from_chars and decides itself between
 * overflow and underflow. Failures are thrown as script errors such as Type mismatch, Overflow and
 * Invalid use of Null.
 */
#include "tools/ScriptConversions.h"

#include "common/NumberText.h"
#include "tools/ScriptCalendar.h"
#include "tools/ScriptDateText.h"
#include "tools/ScriptError.h"


#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace quillane {
namespace {

bool isBlank(QChar c)
{
    // Only space, tab, CR and LF are trimmed; other Unicode spaces make the text non-numeric.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Decimal digits collected into ASCII (signs, point, exponent), to double.
NumericText decimalValue(const std::string &ascii, bool negative)
{
    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range either way: decide from the magnitude which way.
        const std::size_t e = ascii.find_first_of("eE");
        const std::string mantissa = ascii.substr(0, e);
        long long exponent = 0;
        if (e != std::string::npos) {
            const std::string digits = ascii.substr(e + 1);
            // An exponent longer than 12 characters could overflow stoll, so it is taken as
            // ±1000000, which is enough to decide the direction.
            bool huge = digits.size() > 12;
            exponent = huge ? 0 : std::stoll(digits);
            if (huge)
                exponent = digits[0] == '-' ? -1000000 : 1000000;
        }
        const std::size_t point = mantissa.find('.');
        const std::size_t firstNonZero = mantissa.find_first_of("123456789");
        const long long pointAt = point == std::string::npos ? (long long)mantissa.size() : (long long)point;
        // Gives the power of ten just above the leading digit. For "1e400", pointAt 1,
        // firstNonZero 0 and exponent 400 give 401, an overflow. For "1e-400" the result is -399,
        // so the value underflows to 0.
        const long long magnitude = exponent + pointAt - (long long)firstNonZero;
        if (firstNonZero != std::string::npos && magnitude > 0)
            return { NumericText::Status::Overflow, 0 };
        value = 0;
    } else if (result.ec != std::errc()) {
        return {};
    }
    // The sign is applied here because readNumericText keeps it out of the ASCII digits.
    return { NumericText::Status::Number, negative ? -value : value };
}

QString shortText(double value, int digits)
{
    // Zero is handled first so that -0 prints as 0.
    if (value == 0)
        return QStringLiteral("0");
    char buffer[40];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

} // namespace

int radixDigit(QChar c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - '0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - 'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - 'A' + 10;
    // Digits beyond the base are refused: '8' or 'A' in base 8 gives -1.
    return v < base ? v : -1;
}

std::optional<std::int32_t> radixLiteralValue(std::uint64_t value, bool longSuffix)
{
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    // Without the L suffix, a value that fits 16 bits is read as a signed Integer: &HFFFF is -1,
    // while &H10000 stays 65536.
    if (!longSuffix && value <= 0xFFFF)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    // &HFFFFFFFF wraps to -1 as a 32-bit signed value.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

NumericText readNumericText(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const QStringView s = text.mid(begin, end - begin);
    if (s.isEmpty())
        return {};

    // &H or &O needs at least one digit. "&H" alone falls through and fails as a decimal, since
    // '&' is no digit.
    if (s.size() >= 3 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (base == 0)
            return {};
        std::uint64_t value = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            const int d = radixDigit(s[i], base);
            if (d < 0)
                return {};
            value = value * base + d;
            // Checked inside the loop so the value never passes 32 bits, which also guarantees
            // that radixLiteralValue below returns a value.
            if (value > 0xFFFFFFFFull)
                return { NumericText::Status::Overflow, 0 };
        }
        return { NumericText::Status::Number, double(*radixLiteralValue(value, false)) };
    }

    qsizetype i = 0;
    qsizetype last = s.size();
    // Accounting-style parentheses mean negative: "(5)" is -5, while "(-5)" is rejected.
    const bool parenthesised = s.size() > 2 && s[0] == u'(' && s[last - 1] == u')';
    if (parenthesised) {
        ++i;
        --last;
    }
    bool negative = false;
    bool hasSign = false;
    if (s[i] == u'+' || s[i] == u'-') {
        negative = s[i++] == u'-';
        hasSign = true;
    }
    if (i < last && s[i] == u'$') { // the currency sign may stand before or after the sign
        ++i;
        if (!hasSign && i < last && (s[i] == u'+' || s[i] == u'-'))
            negative = s[i++] == u'-';
    }
    if (parenthesised) {
        if (hasSign)
            return {};
        negative = true;
    }
    std::string ascii;
    bool anyDigit = false;
    for (; i < last; ++i) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            ascii += char(s[i].unicode());
            anyDigit = true;
        } else if (s[i] == u',' && anyDigit) {
            continue; // thousands separator
        } else {
            break;
        }
    }
    // Example: " (1,234.5) " is trimmed and loses its parentheses, giving ascii "1234.5", which is
    // read as -1234.5.
    if (i < last && s[i] == u'.') {
        ascii += '.';
        for (++i; i < last && s[i] >= u'0' && s[i] <= u'9'; ++i) {
            ascii += char(s[i].unicode());
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return {};
    // An E must be followed by digits, so "1e" and "1e+" are rejected.
    if (i < last && (s[i] == u'e' || s[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < last && (s[i] == u'+' || s[i] == u'-'))
            ascii += char(s[i++].unicode());
        bool exponentDigit = false;
        for (; i < last && s[i] >= u'0' && s[i] <= u'9'; ++i) {
            ascii += char(s[i].unicode());
            exponentDigit = true;
        }
        if (!exponentDigit)
            return {};
    }
    // Any leftover character, as in "12abc", makes the whole text non-numeric.
    if (i != last)
        return {};
    return decimalValue(ascii, negative);
}

void requireTextLength(qsizetype length)
{
    // Throws Out of memory only when the length exceeds kMaxTextLength; a length equal to it is
    // allowed.
    if (length > kMaxTextLength)
        throwScriptError(ScriptErrors::OutOfMemory);
}

float toSingle(double value)
{
    // The negated test sends NaN, as well as values beyond the float range, to Overflow.
    if (!(std::fabs(value) <= FLT_MAX))
        throwScriptError(ScriptErrors::Overflow);
    return float(value);
}

// Example: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
double roundHalfEven(double value)
{
    // nearbyint follows the rounding mode, which is to-nearest-even by default.
    return std::nearbyint(value);
}

std::int32_t roundToLong(double value)
{
    const double r = roundHalfEven(value);
    // The range is checked after rounding: 2147483647.4 passes, but 2147483647.5 rounds to
    // 2147483648 and overflows.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throwScriptError(ScriptErrors::Overflow);
    return static_cast<std::int32_t>(r);
}

double toDouble(const ScriptValue &value)
{
    switch (value.type()) {
    case ScriptType::Missing:
        throwScriptError(ScriptErrors::ArgumentNotOptional);
    case ScriptType::Empty:
        // Empty reads as 0, while a Missing argument throws Argument not optional.
        return 0;
    case ScriptType::Null:
        throwScriptError(ScriptErrors::InvalidUseOfNull);
    case ScriptType::Object:
        throwScriptError(ScriptErrors::ObjectVariableNotSet);
    case ScriptType::String: {
        // The whole text must be numeric. Overflow within the text becomes Overflow; any other
        // failure becomes Type mismatch.
        const NumericText n = readNumericText(value.text());
        if (n.status == NumericText::Status::Overflow)
            throwScriptError(ScriptErrors::Overflow);
        if (n.status != NumericText::Status::Number)
            throwScriptError(ScriptErrors::TypeMismatch);
        return n.value;
    }
    case ScriptType::Array:
        throwScriptError(ScriptErrors::TypeMismatch);
    default:
        return value.number();
    }
}

QString toText(const ScriptValue &value)
{
    switch (value.type()) {
    case ScriptType::Missing:
        throwScriptError(ScriptErrors::ArgumentNotOptional);
    case ScriptType::Empty:
        return {};
    case ScriptType::Null:
        throwScriptError(ScriptErrors::InvalidUseOfNull);
    case ScriptType::Object:
        throwScriptError(ScriptErrors::ObjectVariableNotSet);
    case ScriptType::String:
        return value.text();
    case ScriptType::Boolean:
        // Booleans print as True and False, not as -1 and 0.
        return value.number() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case ScriptType::Single:
        return shortText(value.number(), 7);
    case ScriptType::Date:
        return generalDateText(value.number());
    case ScriptType::Array:
        throwScriptError(ScriptErrors::TypeMismatch);
    default:
        // Other numbers use numberText, and when it gives no text the result is an empty string.
        return numberText(value.number()).value_or(QString());
    }
}

double toDateSerial(const ScriptValue &value)
{
    if (value.is(ScriptType::String)) {
        // Strings go through parseDateText instead of the numeric reader; text it cannot parse
        // throws Type mismatch.
        const std::optional<double> serial = parseDateText(value.text());
        if (!serial)
            throwScriptError(ScriptErrors::TypeMismatch);
        return *serial;
    }
    const double serial = toDouble(value);
    // Numbers must lie between the serials of 1 Jan 100 and 31 Dec 9999, or Overflow is thrown.
    if (!isDateInRange(serial))
        throwScriptError(ScriptErrors::Overflow);
    return serial;
}

ScriptValue wholeNumber(double value, ScriptType atLeast)
{
    // Picks the narrowest type not below atLeast. For example, 40000 with Integer gives Long, 3e9
    // gives Double, and atLeast Double always gives Double.
    if (atLeast == ScriptType::Integer && value >= -32768 && value <= 32767)
        return ScriptValue::number(ScriptType::Integer, value);
    if (atLeast != ScriptType::Double && value >= -2147483648.0 && value <= 2147483647.0)
        return ScriptValue::number(ScriptType::Long, value);
    return ScriptValue::number(ScriptType::Double, value);
}

bool isIntegerLike(ScriptType type)
{
    // Empty counts with the whole types, so Hex(Empty) uses the 16-bit form.
    return type == ScriptType::Integer || type == ScriptType::Byte || type == ScriptType::Boolean
        || type == ScriptType::Empty;
}

} // namespace quillane
