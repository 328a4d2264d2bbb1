/*
 * Exact arithmetic on Decimal. Each operation brings both operands to the larger of their scales
 * through rescaled, then works on the integer units with overflow-checked builtins, returning
 * nullopt instead of a wrong result. Text and double conversion split the units at the scale.
 */
#include "common/Decimal.h"

#include <cstdlib>
#include <limits>

namespace quillane {
namespace {

constexpr std::int64_t kPowersOfTen[] = {
    1LL,
    10LL,
    100LL,
    1000LL,
    10000LL,
    100000LL,
    1000000LL,
    10000000LL,
    100000000LL,
    1000000000LL,
    10000000000LL,
    100000000000LL,
    1000000000000LL,
    10000000000000LL,
    100000000000000LL,
    1000000000000000LL,
    10000000000000000LL,
    100000000000000000LL,
    1000000000000000000LL,
};

} // namespace

Decimal Decimal::fromUnits(std::int64_t units, int scale)
{
    // Out-of-range scales are clamped to 0..kMaxScale; units are kept as given.
    if (scale < 0)
        scale = 0;
    if (scale > kMaxScale)
        scale = kMaxScale;
    return Decimal(units, scale);
}

std::optional<Decimal> Decimal::rescaled(int scale) const
{
    // Only growing the scale is allowed, since shrinking could drop digits; 1.5 (15 at scale 1)
    // rescaled to 3 is 1500.
    if (scale < m_scale || scale > kMaxScale)
        return std::nullopt;
    std::int64_t units = 0;
    if (__builtin_mul_overflow(m_units, kPowersOfTen[scale - m_scale], &units))
        return std::nullopt;
    return Decimal(units, scale);
}

std::optional<Decimal> Decimal::plus(Decimal other) const
{
    // Example: 1.5 + 0.25 works at scale 2 as 150 + 25 = 175, that is 1.75.
    const int scale = m_scale > other.m_scale ? m_scale : other.m_scale;
    const std::optional<Decimal> a = rescaled(scale);
    const std::optional<Decimal> b = other.rescaled(scale);
    if (!a || !b)
        return std::nullopt;
    std::int64_t units = 0;
    if (__builtin_add_overflow(a->m_units, b->m_units, &units))
        return std::nullopt;
    return Decimal(units, scale);
}

std::optional<Decimal> Decimal::negated() const
{
    // The most negative int64 has no positive counterpart.
    if (m_units == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return Decimal(-m_units, m_scale);
}

std::optional<Decimal> Decimal::minus(Decimal other) const
{
    const std::optional<Decimal> negative = other.negated();
    if (!negative)
        return std::nullopt;
    return plus(*negative);
}

int Decimal::compare(Decimal other) const
{
    const int scale = m_scale > other.m_scale ? m_scale : other.m_scale;
    const std::optional<Decimal> a = rescaled(scale);
    const std::optional<Decimal> b = other.rescaled(scale);
    // The side already at the common scale is multiplied by one and always fits, so at most one
    // side fails.
    if (a && b)
        return a->m_units < b->m_units ? -1 : (a->m_units > b->m_units ? 1 : 0);
    // One side does not fit at the common scale: it is the larger in size.
    const bool aBig = !a;
    const Decimal &big = aBig ? *this : other;
    const int sign = big.m_units < 0 ? -1 : 1;
    return aBig ? sign : -sign;
}

QString Decimal::toString(int minDecimals) const
{
    // Magnitude as an unsigned number, so the most negative value prints too.
    const bool negative = m_units < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(m_units)
                                       : static_cast<std::uint64_t>(m_units);
    QString digits = QString::number(magnitude);
    // Zero-padding leaves at least one whole digit: 5 at scale 2 becomes "005", split into "0" and
    // "05", giving "0.05".
    if (digits.size() <= m_scale)
        digits = QString(m_scale - digits.size() + 1, QLatin1Char('0')) + digits;
    QString whole = digits.left(digits.size() - m_scale);
    QString fraction = digits.right(m_scale);
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    while (fraction.size() < minDecimals)
        fraction += QLatin1Char('0');
    QString text = whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    if (negative && magnitude != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

double Decimal::toDouble() const
{
    // Both operands are exact doubles while the units fit 53 bits, and one
    // division rounds once: the nearest double to the exact value, as the
    // text gives, without making text (a chart converts every balance).
    constexpr std::int64_t kExactInDouble = std::int64_t(1) << 53;
    if (m_units >= -kExactInDouble && m_units <= kExactInDouble)
        return double(m_units) / double(kPowersOfTen[m_scale]);
    // Beyond 2^53 the units could lose bits on conversion to double, so the value is parsed from
    // its text instead.
    return toString().toDouble();
}

} // namespace quillane
