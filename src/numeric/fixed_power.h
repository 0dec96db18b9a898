// z^a for the two fixed exponents of the formulations, correctly rounded to
// nearest: a = 5/17, the one real power of the IFC-67 sub-region 1
// equations (Z^(5/17)), and a = 1.256, that of the surface tension
// (tau^1.256). Each exponent is the double the formulas pass.
//
// For z in the binades 2^e_min .. 2^(e_max + 1) of the exponent's table,
// z = 2^e m with m in the interval j = [1 + j/128, 1 + (j+1)/128) of centre
// c_j: d = m - c_j is exact (Sterbenz's lemma) and r = d/c_j is formed as d
// times the rounded 1/c_j (|r| <= 2^-8, relative rounding 2^-52). Then
//   z^a = (2^e c_j)^a (1 + r)^a = K (1 + P(r)),
// with K a 106-bit table entry K_hi + K_lo (fixed_power_tables.h) and
// P(r) = (1 + r)^a - 1 the binomial series to r^7 (the first term left out
// is below 2^-66), summed by Estrin's scheme for a short dependency chain.
// The value before the last rounding, K_hi + (K_hi P + K_lo), lies within
// 3.5 a 2^-60 of exact relative to it (the roundings of r, of P, and of the
// small bracket, each of order a 2^-61), that is within 0.0275 a ulp. It
// therefore rounds correctly unless the exact value lies within `window`
// ulps of a rounding midpoint (that bound with a margin), or y is a power of
// two (where the spacing of the doubles changes): those arguments (about 2 %
// of the sub-region 1 powers, 4 % of the surface-tension powers), and z
// outside the table's binades (zero, negative, infinite, NaN included), take
// the correctly rounded pow_fraction (numeric/pow.h), whose exact cases are
// z = 1 alone. fixed_power_test compares the two on millions of arguments;
// tests/rounding checks both against mpmath.
#ifndef HYDRIX_NUMERIC_FIXED_POWER_H
#define HYDRIX_NUMERIC_FIXED_POWER_H

#include "numeric/fixed_power_tables.h"
#include "numeric/multiword.h"
#include "numeric/pow.h"

#include <cstdint>

namespace hydrix {

namespace fixed_power_detail {

constexpr std::uint64_t mantissa = 0x000fffffffffffff;
constexpr std::uint64_t one = 0x3ff0000000000000;
constexpr std::uint64_t exponent = 0x7ff0000000000000;

using multiword::bits_of;
using multiword::double_of;
// The bits of 2^e.
constexpr std::uint64_t binade(int e) {
    return static_cast<std::uint64_t>(1023 + e) << 52;
}

} // namespace fixed_power_detail

template <class Table> inline double fixed_power(double z) noexcept {
    using namespace fixed_power_detail;
    namespace table = fixed_power_table;
    constexpr double a = Table::exponent;
    // Half-width, in ulps, of the band around a rounding midpoint where
    // pow_fraction decides: this evaluation's error before rounding, with a
    // margin.
    constexpr double window = 0.0275 * a + 0.005;
    constexpr std::uint64_t lowest = binade(Table::e_min);
    constexpr std::uint64_t highest = binade(Table::e_max + 1); // excluded
    constexpr double b1 = Table::binomial[0], b2 = Table::binomial[1], b3 = Table::binomial[2],
                     b4 = Table::binomial[3], b5 = Table::binomial[4], b6 = Table::binomial[5],
                     b7 = Table::binomial[6];

    const std::uint64_t u = bits_of(z);
    if (u - lowest >= highest - lowest) {
        return pow_fraction(z, a); // outside the table's binades, or not a positive number
    }
    const std::uint64_t k = (u - lowest) >> 45; // 128 (e - e_min) + j
    const std::uint64_t j = k & 127;
    const double m = double_of((u & mantissa) | one);
    const double r = (m - table::centre[j]) * table::inv_centre[j];
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double P = r * ((b1 + b2 * r) + r2 * (b3 + b4 * r) + r4 * ((b5 + b6 * r) + r2 * b7));
    const double K_hi = Table::hi[k];
    const double s = K_hi * P + Table::lo[k];
    const double y = K_hi + s;
    // y's rounding error, exactly (|s| < K_hi/50), against half an ulp of y.
    const double ey = (K_hi - y) + s;
    const std::uint64_t yu = bits_of(y);
    const double half = double_of((yu & exponent) - (std::uint64_t{53} << 52));
    // |ey| and |gap| by clearing the sign bit: a comparison with zero would
    // be a branch on the sign of ey, mispredicted half the time.
    const double gap = exp_detail::magnitude(ey) - half;
    if (exp_detail::magnitude(gap) < half * (2.0 * window) || (yu & mantissa) == 0) {
        return pow_fraction(z, a);
    }
    return y;
}

inline double power_5_17(double z) noexcept {
    return fixed_power<fixed_power_table::power_5_17>(z);
}

inline double power_1_256(double z) noexcept {
    return fixed_power<fixed_power_table::power_1_256>(z);
}

} // namespace hydrix

#endif
