/*
 * Reads the number a text begins with, then writes doubles back as text. readLeadingNumber drops
 * blanks, tabs and line feeds and flattens the rest to one-byte ASCII. It then passes the text to
 * the radix reader after "&H" or "&O", or else to the decimal reader, which rebuilds the digits
 * into a string that std::from_chars can parse. numberText writes a double with 15 significant
 * digits. sumText and differenceText chain the two, so an overflowing side or result comes back as
 * nullopt.
 */
#include "common/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace quillane {
namespace {

// Base 16 takes both letter cases; any base other than 16 and 8 is read as decimal.
bool isDigitIn(char c, int base)
{
    if (base == 16)
        return std::isxdigit(static_cast<unsigned char>(c));
    if (base == 8)
        return c >= '0' && c <= '7';
    return c >= '0' && c <= '9';
}

// "&H…" / "&O…": 16-bit two's complement while the digits fit a 16-bit word,
// 32-bit beyond that; anything wider does not fit.
std::optional<double> readRadixNumber(const std::string &s, std::size_t pos, int base)
{
    // Four hex or six octal digits are as many as a 16-bit word can hold. Any more digits, even
    // leading zeros, select the 32-bit reading.
    const int maxShortDigits = base == 16 ? 4 : 6;
    std::uint64_t value = 0;
    int digits = 0;
    while (pos < s.size() && isDigitIn(s[pos], base)) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[pos])));
        value = value * base + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
        // The check runs after every digit, so value stays at most 0xFFFFFFFF before the next
        // multiply and cannot wrap the 64-bit word.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
        ++digits;
        ++pos;
    }
    if (digits <= maxShortDigits && value <= 0xFFFF)
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    // "&H80000000" reads -2147483648, and "&H100000000" fails the check above and gives nullopt.
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

std::optional<double> readDecimalNumber(const std::string &s)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        negative = s[pos++] == '-';

    std::string number;
    bool anyDigit = false;
    bool nonZeroDigit = false;
    while (pos < s.size() && isDigitIn(s[pos], 10)) {
        nonZeroDigit |= s[pos] != '0';
        number += s[pos++];
        anyDigit = true;
    }
    if (pos < s.size() && s[pos] == '.') {
        number += s[pos++];
        while (pos < s.size() && isDigitIn(s[pos], 10)) {
            nonZeroDigit |= s[pos] != '0';
            number += s[pos++];
            anyDigit = true;
        }
    }
    // A lone sign, a lone "." or an empty text reads 0, and any exponent after it is not looked
    // at.
    if (!anyDigit)
        return 0.0;

    bool negativeExponent = false;
    // D is taken as an exponent mark like E. It is written as 'e' below, because that is the only
    // mark from_chars reads.
    if (pos < s.size() && std::string("eEdD").find(s[pos]) != std::string::npos) {
        std::size_t e = pos + 1;
        std::string exponent;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) {
            negativeExponent = s[e] == '-';
            exponent += s[e++];
        }
        const std::size_t firstExponentDigit = e;
        while (e < s.size() && isDigitIn(s[e], 10))
            exponent += s[e++];
        // An E with no digits after it is left out of the number, so "1.5E" reads 1.5 and "2E+"
        // reads 2.
        if (e > firstExponentDigit) {
            if (exponent.front() == '+')
                exponent.erase(0, 1);
            number += 'e' + exponent;
        }
    }

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to represent is zero; too large has no value.
        const bool underflow = !nonZeroDigit || negativeExponent
            || (number.rfind("0.", 0) == 0 && number.find('e') == std::string::npos);
        if (!underflow)
            return std::nullopt;
        value = 0;
    }
    // The sign is applied after parsing, so "-0" gives negative zero, which numberText writes as
    // "0".
    return negative ? -value : value;
}

} // namespace

std::optional<double> readLeadingNumber(QStringView text)
{
    std::string s;
    s.reserve(text.size());
    for (const QChar c : text) {
        // Blanks are dropped wherever they stand, so "1 2" reads 12 and "- 5" reads -5.
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        // Anything outside ASCII ends the number; a marker keeps the position.
        s += c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x01';
    }
    // "&H" with no digits reads 0. A "&" followed by anything else goes to the decimal reader,
    // which stops at "&" and reads 0.
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return readRadixNumber(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o')
            return readRadixNumber(s, 2, 8);
    }
    return readDecimalNumber(s);
}

std::optional<QString> numberText(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Negative zero is caught here, because to_chars would write it with its sign.
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    char buffer[40];
    // General format with precision 15 behaves like printf's %.15g: trailing zeros are dropped,
    // and an exponent is used from 1e15 up and below 1e-4. The 40 bytes hold any such output. For
    // example, 1.5e-7 comes out as "1.5e-07", and the replace below turns it into "1.5E-07".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

namespace {
std::optional<QString> combine(QStringView a, QStringView b, int sign)
{
    const std::optional<double> x = readLeadingNumber(a);
    const std::optional<double> y = readLeadingNumber(b);
    if (!x || !y)
        return std::nullopt;
    // Two finite values can add up to infinity, which numberText turns into nullopt.
    return numberText(*x + sign * *y);
}
} // namespace

std::optional<QString> sumText(QStringView a, QStringView b)
{
    return combine(a, b, +1);
}

std::optional<QString> differenceText(QStringView a, QStringView b)
{
    return combine(a, b, -1);
}

} // namespace quillane
