#include "tools/ScriptConversions.h"

#include "common/NumberText.h"
#include "tools/ScriptError.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace quillane {
namespace {

QDate dateZero()
{
    return QDate(1899, 12, 30);
}

bool isBlank(QChar c)
{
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
            bool huge = digits.size() > 12;
            exponent = huge ? 0 : std::stoll(digits);
            if (huge)
                exponent = digits[0] == '-' ? -1000000 : 1000000;
        }
        const std::size_t point = mantissa.find('.');
        const std::size_t firstNonZero = mantissa.find_first_of("123456789");
        const long long pointAt = point == std::string::npos ? (long long)mantissa.size() : (long long)point;
        const long long magnitude = exponent + pointAt - (long long)firstNonZero;
        if (firstNonZero != std::string::npos && magnitude > 0)
            return { NumericText::Status::Overflow, 0 };
        value = 0;
    } else if (result.ec != std::errc()) {
        return {};
    }
    return { NumericText::Status::Number, negative ? -value : value };
}

QString shortText(double value, int digits)
{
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
    return v < base ? v : -1;
}

std::optional<std::int32_t> radixLiteralValue(std::uint64_t value, bool longSuffix)
{
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    if (!longSuffix && value <= 0xFFFF)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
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
            if (value > 0xFFFFFFFFull)
                return { NumericText::Status::Overflow, 0 };
        }
        return { NumericText::Status::Number, double(*radixLiteralValue(value, false)) };
    }

    qsizetype i = 0;
    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-')
        negative = s[i++] == u'-';
    std::string ascii;
    bool anyDigit = false;
    for (; i < s.size(); ++i) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            ascii += char(s[i].unicode());
            anyDigit = true;
        } else if (s[i] == u',' && anyDigit) {
            continue; // thousands separator
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == u'.') {
        ascii += '.';
        for (++i; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
            ascii += char(s[i].unicode());
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return {};
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ascii += char(s[i++].unicode());
        bool exponentDigit = false;
        for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
            ascii += char(s[i].unicode());
            exponentDigit = true;
        }
        if (!exponentDigit)
            return {};
    }
    if (i != s.size())
        return {};
    return decimalValue(ascii, negative);
}

float toSingle(double value)
{
    if (!(std::fabs(value) <= FLT_MAX))
        throwScriptError(ScriptErrors::Overflow);
    return float(value);
}

double roundHalfEven(double value)
{
    // nearbyint follows the rounding mode, which is to-nearest-even by default.
    return std::nearbyint(value);
}

std::int32_t roundToLong(double value)
{
    const double r = roundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throwScriptError(ScriptErrors::Overflow);
    return static_cast<std::int32_t>(r);
}

double toDouble(const ScriptValue &value)
{
    switch (value.type()) {
    case ScriptType::Empty:
        return 0;
    case ScriptType::Null:
        throwScriptError(ScriptErrors::InvalidUseOfNull);
    case ScriptType::Object:
        throwScriptError(ScriptErrors::ObjectVariableNotSet);
    case ScriptType::String: {
        const NumericText n = readNumericText(value.text());
        if (n.status == NumericText::Status::Overflow)
            throwScriptError(ScriptErrors::Overflow);
        if (n.status != NumericText::Status::Number)
            throwScriptError(ScriptErrors::TypeMismatch);
        return n.value;
    }
    default:
        return value.number();
    }
}

QString toText(const ScriptValue &value)
{
    switch (value.type()) {
    case ScriptType::Empty:
        return {};
    case ScriptType::Null:
        throwScriptError(ScriptErrors::InvalidUseOfNull);
    case ScriptType::Object:
        throwScriptError(ScriptErrors::ObjectVariableNotSet);
    case ScriptType::String:
        return value.text();
    case ScriptType::Boolean:
        return value.number() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case ScriptType::Single:
        return shortText(value.number(), 7);
    case ScriptType::Date:
        return dateText(value.number());
    default:
        return numberText(value.number()).value_or(QString());
    }
}

ScriptValue wholeNumber(double value, ScriptType atLeast)
{
    if (atLeast == ScriptType::Integer && value >= -32768 && value <= 32767)
        return ScriptValue::number(ScriptType::Integer, value);
    if (atLeast != ScriptType::Double && value >= -2147483648.0 && value <= 2147483647.0)
        return ScriptValue::number(ScriptType::Long, value);
    return ScriptValue::number(ScriptType::Double, value);
}

bool isIntegerLike(ScriptType type)
{
    return type == ScriptType::Integer || type == ScriptType::Byte || type == ScriptType::Boolean
        || type == ScriptType::Empty;
}

std::optional<double> parseDateLiteral(QStringView text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:(\\d{1,2})[/-](\\d{1,2})[/-](\\d{1,4}))?\\s*"
                       "(?:(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?\\s*([AaPp][Mm])?)?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text.toString());
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(4) == 0))
        return std::nullopt;
    // A bare hour needs AM/PM or minutes to read as a time.
    if (m.capturedLength(4) > 0 && m.capturedLength(5) == 0 && m.capturedLength(7) == 0)
        return std::nullopt;

    double days = 0;
    if (m.capturedLength(1) > 0) {
        int year = m.captured(3).toInt();
        if (m.capturedLength(3) <= 2)
            year += year < 30 ? 2000 : 1900;
        const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
        if (!date.isValid() || year < 100 || year > 9999)
            return std::nullopt;
        days = double(dateZero().daysTo(date));
    }
    double fraction = 0;
    if (m.capturedLength(4) > 0) {
        int hour = m.captured(4).toInt();
        const int minute = m.captured(5).toInt();
        const int second = m.captured(6).toInt();
        if (m.capturedLength(7) > 0) {
            if (hour < 1 || hour > 12)
                return std::nullopt;
            const bool pm = m.captured(7).toUpper() == QLatin1String("PM");
            hour = hour % 12 + (pm ? 12 : 0);
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    }
    // Before the zero date the time still counts forward from midnight.
    return days < 0 ? days - fraction : days + fraction;
}

QString dateText(double serial)
{
    const double days = std::trunc(serial);
    int seconds = int(std::lround(std::fabs(serial - days) * 86400));
    const QDate date = dateZero().addDays(qint64(days) + (seconds >= 86400 ? 1 : 0));
    seconds %= 86400;
    const QString datePart = QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
    if (seconds == 0)
        return datePart;
    const int hour = seconds / 3600;
    const QString timePart = QStringLiteral("%1:%2:%3 %4")
                                 .arg(hour % 12 == 0 ? 12 : hour % 12)
                                 .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                 .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                                 .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    return days == 0 ? timePart : datePart + QLatin1Char(' ') + timePart;
}

} // namespace quillane
