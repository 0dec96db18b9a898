// z^a for the two fixed exponents of the formulations, correctly rounded to
// nearest: a = 5/17, the one real power of the IFC-67 sub-region 1
// equations (Z^(5/17)), and a = 1.256, that of the surface tension
// (tau^1.256). Each exponent is the double the formulas pass.
//
// For z in the binades 2^e_min .. 2^(e_max + 1) of the exponent's table,
// z = 2^e m with m in the interval j = [1 + j/128, 1 + (j+1)/128) of centre
// c_j: d = m - c_j is exact (Sterbenz's lemma), r = d/c_j, |r| <= 2^-8, and
//   z^a = (2^e c_j)^a (1 + r)^a = K (1 + P(r)),
// with K a 106-bit table entry K_hi + K_lo (fixed_power_tables.h) and
// P(r) = (1 + r)^a - 1 the binomial series to r^7 (the first term left out
// is below 2^-66), summed by Estrin's scheme for a short dependency chain.
// Two forms of this quick path, each ending in a test of its result against
// its own error bound:
// - plain (two roundings per multiply-add; every processor, the 32-bit
//   build): r as d times the rounded 1/c_j (relative rounding 2^-52). The
//   value before the last rounding, K_hi + (K_hi P + K_lo), lies within
//   3.5 a 2^-60 of exact relative to it (the roundings of r, of P, and of
//   the small bracket, each of order a 2^-61), that is within 0.0275 a ulp;
//   it decides all but about 2.6 % of the sub-region 1 powers and 8 % of the
//   surface-tension powers.
// - fused (fused multiply-adds, where the processor has FMA: fused.h): r to
//   2^-100 and the first-order term exact, within 2^-66 (analysis at
//   `fused` below); it decides all but about 1 argument in 4000.
// When the test passes, the result is the correctly rounded value whichever
// form computed it, so both give the same bits. The rest (the value may lie
// within the form's bound of a rounding midpoint, or y is a power of two,
// where the spacing of the doubles changes), and z outside the table's
// binades (zero, negative, infinite, NaN included), take the correctly
// rounded pow_fraction (numeric/pow.h), whose exact cases are z = 1 alone.
// fixed_power_test compares both forms with it on millions of arguments and
// measures the fused form's error; tests/rounding checks them against
// mpmath.
#ifndef HYDRIX_NUMERIC_FIXED_POWER_H
#define HYDRIX_NUMERIC_FIXED_POWER_H

#include "numeric/fixed_power_tables.h"
#include "numeric/fused.h"
#include "numeric/multiword.h"
#include "numeric/pow.h"

#include <cstdint>

namespace hydrix {

namespace fixed_power_detail {

constexpr std::uint64_t mantissa = 0x000fffffffffffff;
constexpr std::uint64_t one = 0x3ff0000000000000;
constexpr std::uint64_t exponent = 0x7ff0000000000000;
constexpr std::uint64_t within_interval = 0x00001fffffffffff; // the mantissa's low 45 bits

using multiword::bits_of;
using multiword::double_of;
// The bits of 2^e.
constexpr std::uint64_t binade(int e) {
    return static_cast<std::uint64_t>(1023 + e) << 52;
}

// The reduction both forms share: the row k = 128 (e - e_min) + j of the
// tables and d = m - c_j, exactly. d is formed from z's bits alone, not from
// the table's c_j: the low 45 bits of the mantissa give 1 + (m - 1 - j/128)
// exactly, and less 1 + 2^-8 (Sterbenz) that is m - c_j, so d does not wait
// for a table row.
struct Row {
    std::uint64_t k, j;
    double d;
};
template <class Table> [[gnu::always_inline]] inline Row row_of(std::uint64_t u) noexcept {
    Row w;
    w.k = (u - binade(Table::e_min)) >> 45; // 128 (e - e_min) + j
    w.j = w.k & 127;
    w.d = double_of((u & within_interval) | one) - (1.0 + 0x1p-8);
    return w;
}

// Whether y with its exact rounding error ey decides the rounding under a
// bound of `window` ulps on the error before it: not where the value may lie
// that close to a rounding midpoint, nor where y is a power of two (where
// the spacing of the doubles changes).
[[gnu::always_inline]] inline bool decided(double y, double ey, double window) noexcept {
    const std::uint64_t yu = bits_of(y);
    const double half = double_of((yu & exponent) - (std::uint64_t{53} << 52));
    // |ey| and |gap| by clearing the sign bit: a comparison with zero would
    // be a branch on the sign of ey, mispredicted half the time.
    const double gap = exp_detail::magnitude(ey) - half;
    return !(exp_detail::magnitude(gap) < half * (2.0 * window) || (yu & mantissa) == 0);
}

// The form with two roundings per multiply-add (every processor), for z
// (bits u) within the tables: sets y and its exact rounding error ey.
template <class Table>
[[gnu::always_inline]] inline void plain(std::uint64_t u, double& y, double& ey) noexcept {
    namespace table = fixed_power_table;
    constexpr double b1 = Table::binomial[0], b2 = Table::binomial[1], b3 = Table::binomial[2],
                     b4 = Table::binomial[3], b5 = Table::binomial[4], b6 = Table::binomial[5],
                     b7 = Table::binomial[6];
    const Row w = row_of<Table>(u);
    const double r = w.d * table::inv_centre[w.j];
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double P = r * ((b1 + b2 * r) + r2 * (b3 + b4 * r) + r4 * ((b5 + b6 * r) + r2 * b7));
    const double K_hi = Table::hi[w.k];
    const double s = K_hi * P + Table::lo[w.k];
    y = K_hi + s;
    ey = (K_hi - y) + s; // exact: |s| < K_hi/50
}
// Half-width, in ulps, of the band around a rounding midpoint where
// pow_fraction decides after the plain form: its error before rounding
// (above), with a margin.
template <class Table> constexpr double plain_window = 0.0275 * Table::exponent + 0.005;

// The fused form (in a HYDRIX_FUSED_TARGET function: fused.h). The
// reduction carries r = d/c_j to 2^-100: r_hi = d (1/c_j)_hi rounded, and
// r_lo its exact rounding error (a fused multiply-add) plus d (1/c_j)_lo.
// With K = K_hi + K_lo and (1 + r)^a = 1 + a r + r^2 Q(r),
// Q = C(a,2) + ... + C(a,7) r^5:
//   z^a = K_hi + K_hi a r_hi + [K_lo a r + K a r_lo + K r^2 Q + K_lo],
// the first product exactly as a double and its error (K_hi a itself split
// the same way, K_lo a joining its low part), K_hi + (K_hi a r_hi)_hi by a
// fast two-sum, and the bracket, whose terms are below 2^-18 K, rounded as a
// tail; then y = that sum + tail, its error exact by a fast two-sum. Errors
// relative to K: the truncation of Q, |C(a,8)| 2^-64 (2^-72.4 for 1.256,
// 2^-70 for 5/17); Q's three roundings and those of r^2 and K_hi r^2 below
// 5 2^-53 |C(a,2)| 2^-16 (under 2^-69); r_hi in place of r in r^2 Q
// 2 |C(a,2)| 2^-69; the tail's sums below 2^-71; the tables 2^-106: in all
// below 2^-67.5. The bound used is fused_error = 2^-66 relative, 2^-13 ulp:
// it decides all but about 1 argument in 4000. The product a r_hi waits for
// no table row but the reciprocal, the bracket runs beside it: the chain
// from z to y is about 10 operations shorter than the plain form's.
constexpr double fused_error = 0x1p-66;  // relative
constexpr double fused_window = 0x1p-13; // ulps: fused_error, at most 2^53 ulps of y

template <class Table>
[[gnu::always_inline]] inline void fused(std::uint64_t u, double& y, double& ey) noexcept {
#if HYDRIX_FUSED
    namespace table = fixed_power_table;
    constexpr double a = Table::exponent;
    constexpr double b2 = Table::binomial[1], b3 = Table::binomial[2], b4 = Table::binomial[3],
                     b5 = Table::binomial[4], b6 = Table::binomial[5], b7 = Table::binomial[6];
    const Row w = row_of<Table>(u);
    const double ic = table::inv_centre[w.j];
    const double r = w.d * ic;
    const double r_lo = __builtin_fma(w.d, table::inv_centre_lo[w.j], __builtin_fma(w.d, ic, -r));
    const double K_hi = Table::hi[w.k], K_lo = Table::lo[w.k];
    // K a = Ka_hi + Ka_lo to 2^-106 of it
    const double Ka_hi = K_hi * a;
    const double Ka_lo = __builtin_fma(K_lo, a, __builtin_fma(K_hi, a, -Ka_hi));
    // K a r_hi = p + p_lo + Ka_lo r_hi
    const double p = Ka_hi * r;
    const double p_lo = __builtin_fma(Ka_hi, r, -p);
    const double y1 = K_hi + p;
    const double e1 = (K_hi - y1) + p; // exact: |p| < K_hi/100
    // Q(r) by powers of r^2 (Estrin)
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double q =
        __builtin_fma(r4, __builtin_fma(b7, r, b6),
                      __builtin_fma(r2, __builtin_fma(b5, r, b4), __builtin_fma(b3, r, b2)));
    const double low = __builtin_fma(Ka_hi, r_lo, __builtin_fma(Ka_lo, r, K_lo) + p_lo);
    const double tail = __builtin_fma(K_hi * r2, q, low + e1);
    y = y1 + tail;
    ey = (y1 - y) + tail; // exact: |tail| < 2^-18 K_hi < |y1|
#else
    (void)u;
    y = ey = 0.0;
#endif
}

#if HYDRIX_FUSED
template <class Table> [[gnu::noinline]] HYDRIX_FUSED_TARGET double fused_power(double z) noexcept;
#endif

} // namespace fixed_power_detail

// z^a correctly rounded, by the form M of the quick path (fused::Plain or,
// in a HYDRIX_FUSED_TARGET function, fused::Fused), then pow_fraction.
template <class Table, class M = fused::Plain>
[[gnu::always_inline]] inline double fixed_power(double z) noexcept {
    using namespace fixed_power_detail;
    constexpr std::uint64_t lowest = binade(Table::e_min);
    constexpr std::uint64_t highest = binade(Table::e_max + 1); // excluded
    const std::uint64_t u = bits_of(z);
    if (u - lowest >= highest - lowest) {
        return pow_fraction(
            z, Table::exponent); // outside the table's binades, or not a positive number
    }
    double y, ey;
    if (M::fused) {
        fixed_power_detail::fused<Table>(u, y, ey);
    } else {
        plain<Table>(u, y, ey);
    }
    if (decided(y, ey, M::fused ? fused_window : plain_window<Table>)) {
        return y;
    }
#if HYDRIX_FUSED
    if (!M::fused && fused::available()) {
        return fixed_power_detail::fused_power<Table>(z);
    }
#endif
    return pow_fraction(z, Table::exponent);
}

namespace fixed_power_detail {

// Each power by the plain form, and by the fused one, out of line (the
// latter compiled for FMA).
template <class Table> [[gnu::noinline]] inline double plain_power(double z) noexcept {
    return fixed_power<Table, fused::Plain>(z);
}
#if HYDRIX_FUSED
template <class Table>
[[gnu::noinline]] HYDRIX_FUSED_TARGET inline double fused_power(double z) noexcept {
    return fixed_power<Table, fused::Fused>(z);
}
#endif

} // namespace fixed_power_detail

inline double power_5_17(double z) noexcept {
    return fixed_power<fixed_power_table::power_5_17>(z);
}

// tau^1.256 by the fused form where the processor has FMA (the surface
// tension: the power is most of its chain).
inline double power_1_256(double z) noexcept {
#if HYDRIX_FUSED
    if (fused::available()) {
        return fixed_power_detail::fused_power<fixed_power_table::power_1_256>(z);
    }
#endif
    return fixed_power<fixed_power_table::power_1_256>(z);
}

} // namespace hydrix

#endif
