/*
 * Reads typed amounts into exact Decimals. readAmount trims blanks and takes up to one sign and
 * one dollar sign in either order. readWholePart then gathers and checks the grouped whole digits,
 * and readAmount adds the fraction and trims zeros so the digits fit 64 bits. Every rejection
 * returns Unreadable with a sentence for the user; only blank input gives the default Blank
 * reading.
 */
#include "common/AmountReading.h"

#include <cstdint>

namespace quillane {
namespace {

bool isBlankChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

AmountReading unreadable(const QString &reason)
{
    AmountReading reading;
    reading.kind = AmountReading::Kind::Unreadable;
    reading.reason = reason;
    return reading;
}

// The whole-number part: plain digits, or groups of three after a first
// group of one to three digits. Appends the digits to `digits`; returns
// false when separators are misplaced.
bool readWholePart(QStringView text, qsizetype &pos, QString &digits, QChar groupSeparator)
{
    const qsizetype start = pos;
    int groupLength = 0;
    bool grouped = false;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (isAsciiDigit(c)) {
            digits += c;
            ++groupLength;
            ++pos;
            continue;
        }
        if (c != groupSeparator)
            break;
        // A separator needs one to three digits before the first one and
        // exactly three between later ones.
        if (pos == start || groupLength == 0 || (grouped ? groupLength != 3 : groupLength > 3))
            return false;
        grouped = true;
        groupLength = 0;
        ++pos;
    }
    // A final group must also be three digits, so "1,25" is refused while "1,250" is accepted.
    return !grouped || groupLength == 3;
}

} // namespace

AmountReading readAmount(QStringView text, DecimalMark mark)
{
    const QChar point = mark == DecimalMark::Comma ? QLatin1Char(',') : QLatin1Char('.');
    const QChar groupSeparator = mark == DecimalMark::Comma ? QLatin1Char('.') : QLatin1Char(',');
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankChar(text[begin]))
        ++begin;
    while (end > begin && isBlankChar(text[end - 1]))
        --end;
    if (begin == end)
        return {};
    const QStringView body = text.mid(begin, end - begin);

    qsizetype pos = 0;
    bool negative = false;
    bool sawSign = false;
    bool sawDollar = false;
    // "-$5", "$-5", "+5", "$5" are all the same kind of thing.
    for (int i = 0; i < 2 && pos < body.size(); ++i) {
        const QChar c = body[pos];
        if (!sawSign && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            sawSign = true;
            negative = c == QLatin1Char('-');
            ++pos;
        } else if (!sawDollar && c == QLatin1Char('$')) {
            sawDollar = true;
            ++pos;
        }
    }

    QString digits;
    if (!readWholePart(body, pos, digits, groupSeparator))
        return unreadable(QStringLiteral("The thousands separators are not in groups of three digits."));
    int scale = 0;
    if (pos < body.size() && body[pos] == point) {
        ++pos;
        while (pos < body.size() && isAsciiDigit(body[pos])) {
            digits += body[pos++];
            ++scale;
        }
    }
    // Either part may be empty alone (".5" and "5." read), but not both.
    if (digits.isEmpty())
        return unreadable(QStringLiteral("This is not a number."));
    if (pos != body.size())
        return unreadable(QStringLiteral("Only a number may stand here (digits, one \"%1\", "
                                         "\"%2\" between thousands, an optional \"$\").")
                              .arg(point, groupSeparator));

    // Leading zeros carry no value and trailing fraction zeros no precision
    // that 64 bits need to hold.
    qsizetype firstSignificant = 0;
    // Example: "1,250.00" gathers "125000" at scale 2; no leading zeros go, and the two trailing
    // zeros are dropped, leaving 1250 at scale 0.
    while (firstSignificant < digits.size() - 1 && digits[firstSignificant] == QLatin1Char('0'))
        ++firstSignificant;
    digits = digits.mid(firstSignificant);
    while (scale > 0 && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
        --scale;
    }
    // Eighteen digits are at most 999,999,999,999,999,999, below the int64 limit, so the loop
    // below cannot overflow.
    if (scale > Decimal::kMaxScale || digits.size() > 18)
        return unreadable(QStringLiteral("The number has more digits than can be counted exactly."));

    std::int64_t units = 0;
    for (const QChar c : std::as_const(digits))
        units = units * 10 + (c.unicode() - '0');
    AmountReading reading;
    reading.kind = AmountReading::Kind::Readable;
    reading.value = Decimal::fromUnits(negative ? -units : units, scale);
    return reading;
}

} // namespace quillane
