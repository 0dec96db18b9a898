// z^(5/17), the one real power of the IFC-67 sub-region 1 equations, with
// the bits of the C library's pow(z, 5/17) at about half its cost.
//
// For z in [2^-4, 2), z = 2^e m with m in the interval j = [1 + j/128,
// 1 + (j+1)/128) of centre c_j: d = m - c_j is exact (Sterbenz's lemma) and
// r = d/c_j is formed as d times the rounded 1/c_j (|r| <= 2^-8, relative
// rounding 2^-52, 2^-61 of the result). Then
//   z^a = (2^e c_j)^a (1 + r)^a = K (1 + P(r)),  a = 5/17,
// with K a 106-bit table entry K_hi + K_lo and P(r) = (1 + r)^a - 1 the
// binomial series to r^7 (the first term left out is below 2^-69), summed
// by Estrin's scheme for a short dependency chain. The value before the last
// rounding, K_hi + (K_hi P + K_lo), is within 0.006 ulp of exact (the two
// roundings of the small bracket, 2^-62.8 each, and those of r and P). It
// therefore rounds correctly unless the exact value lies that close to a
// rounding midpoint; the C library's pow (glibc: within 0.509 ulp plus
// 4.1e-5 ulp per unit of |a log z|, below 0.6 here) rounds correctly outside
// 0.01 ulp of one. A value within `window` ulps of a midpoint, or exactly a
// power of two (where the spacing of the doubles changes), takes the C
// library's pow, as do z outside [2^-4, 2) (zero, negative, infinite, NaN
// included): in every case the result has the C library's bits
// (power_5_17_test checks that over millions of arguments). The sub-region
// 1 equations meet z from 0.15 to 1.95; about 4 % of them take the C
// library's pow.
#ifndef HYDRIX_NUMERIC_POWER_5_17_H
#define HYDRIX_NUMERIC_POWER_5_17_H

#include "numeric/power_5_17_tables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace hydrix {

namespace power_5_17_detail {

// Binomial coefficients C(a, k), k = 1..7, rounded to double, for a the
// double 5.0/17.0 that the C library's pow receives (5/17 itself differs from
// it by 2^-55, which moves z^a by up to 0.7 ulp).
constexpr double b1 = 0x1.2d2d2d2d2d2d3p-2;
constexpr double b2 = -0x1.a930b83fc74eep-4;
constexpr double b3 = 0x1.e38cbd75b57cdp-5;
constexpr double b4 = -0x1.471b711aebb65p-5;
constexpr double b5 = 0x1.e4e3686a2a356p-6;
constexpr double b6 = -0x1.7c4df78a7b753p-6;
constexpr double b7 = 0x1.35ff03dc718a9p-6;

// Half-width, in ulps, of the band around a rounding midpoint where the C
// library decides: this evaluation's error before rounding (0.006) plus the
// C library's distance from correct rounding (0.01), with a margin.
constexpr double window = 0.02;

constexpr std::uint64_t lowest = 0x3fb0000000000000;  // 2^-4
constexpr std::uint64_t highest = 0x4000000000000000; // 2, excluded
constexpr std::uint64_t mantissa = 0x000fffffffffffff;
constexpr std::uint64_t one = 0x3ff0000000000000;
constexpr std::uint64_t exponent = 0x7ff0000000000000;

inline std::uint64_t bits_of(double x) noexcept {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
inline double double_of(std::uint64_t u) noexcept {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

} // namespace power_5_17_detail

inline double power_5_17(double z) noexcept {
    using namespace power_5_17_detail;
    namespace table = power_5_17_table;
    const std::uint64_t u = bits_of(z);
    if (u - lowest >= highest - lowest) {
        return std::pow(z, 5.0 / 17.0); // outside [2^-4, 2), or not a positive number
    }
    const std::uint64_t k = (u - lowest) >> 45; // 128 (e + 4) + j
    const std::uint64_t j = k & 127;
    const double m = double_of((u & mantissa) | one);
    const double r = (m - table::centre[j]) * table::inv_centre[j];
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double P = r * ((b1 + b2 * r) + r2 * (b3 + b4 * r) + r4 * ((b5 + b6 * r) + r2 * b7));
    const double K_hi = table::power_hi[k];
    const double s = K_hi * P + table::power_lo[k];
    const double y = K_hi + s;
    // y's rounding error, exactly (|s| < K_hi/200), against half an ulp of y.
    const double ey = (K_hi - y) + s;
    const std::uint64_t yu = bits_of(y);
    const double half = double_of((yu & exponent) - (std::uint64_t{53} << 52));
    if (std::fabs(std::fabs(ey) - half) < half * (2.0 * window) || (yu & mantissa) == 0) {
        return std::pow(z, 5.0 / 17.0);
    }
    return y;
}

} // namespace hydrix

#endif
