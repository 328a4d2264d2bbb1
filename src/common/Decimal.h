#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quillane {

// An exact decimal number: an integer count of units of 10^-scale. Money is
// added and compared in this form, never as binary floating point, so
// "86.42" stays 86.42 and sums are exact to the last digit typed.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    // units × 10^-scale; scale is 0..kMaxScale.
    static Decimal fromUnits(std::int64_t units, int scale);

    std::int64_t units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    // nullopt when the exact result does not fit 64 bits.
    std::optional<Decimal> plus(Decimal other) const;
    std::optional<Decimal> minus(Decimal other) const;
    std::optional<Decimal> negated() const;
    // The same value at a larger scale (more digits after the point).
    std::optional<Decimal> rescaled(int scale) const;

    int compare(Decimal other) const;
    bool operator==(Decimal other) const { return compare(other) == 0; }
    bool operator!=(Decimal other) const { return compare(other) != 0; }
    bool operator<(Decimal other) const { return compare(other) < 0; }

    // Plain text: "-" for negatives, "." as decimal point, no separators,
    // at least minDecimals digits after the point and no trailing zeros
    // beyond them ("86.42", "50", "-0.5"; with minDecimals 2: "50.00").
    QString toString(int minDecimals = 0) const;
    double toDouble() const;

private:
    constexpr Decimal(std::int64_t units, int scale) : m_units(units), m_scale(scale) {}

    std::int64_t m_units = 0;
    int m_scale = 0;
};

} // namespace quillane
