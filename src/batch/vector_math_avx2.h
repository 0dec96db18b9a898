// The exponential, ten to a power and the real power of four doubles at once
// (and of eight or sixteen, two or four vectors, one hand-off call for each
// eight), for the AVX2 array calls (included only by code compiled for AVX2
// and FMA), correctly rounded: the bits of the library's scalar exp, ten_to
// and powers (numeric/exp.h, ten_to.h, fixed_power.h, pow.h).
//
// exp(x + c), for a double x and a small correction c that carries the
// rounding of the argument:
//   x = k ln2/128 + r, |r| <= ln2/256, k = 128 e + j, so
//   exp(x + c) = 2^e 2^(j/128) exp(r + c).
// ln2/128 is split as C1 + C2 with C1 of 40 bits, so x - k C1 is exact (by
// Sterbenz's lemma), and r is carried as a rounded sum and its exact error
// re (c added to it). 2^(j/128) is a 106-bit table entry T_hi + T_lo (a
// table row, read by vector loads: on Zen 3 a gather of four doubles takes
// twice as long). With q = exp(r + re) - 1 - r (Taylor to r^6 in Estrin's
// scheme, re by re (1 + r + r^2/2)), the value is
//   V = T_hi + T_hi r + T_hi q + tl,  tl = T_lo (1 + r),
// s = T_hi q + (T_hi r + tl) (q, the end of the longest chain, enters last)
// and y = T_hi + s, each rounded; and ey = (T_hi q + (T_hi r + (T_hi - y)))
// + tl estimates V - y whatever the roundings of s and y were (T_hi - y is
// exact, the inner fused multiply-add's result is about -(T_hi q + tl), the
// outer one's about -tl). Against the exact value, in units of 2^-70 T_hi
// (an ulp of the result is at least 2^-53 T_hi): the series' truncation
// 0.25, re's r^3 term 0.33 (|re| < 2^-43.4, the rounding of 10^x's
// argument), q's roundings 1.5, ey's inner rounding 1, the table, T_lo q and
// the reduction far below; 3.1 in all, 2^-15.4 ulp (exp_bound: 2^-14;
// measured 2^-16.1 against 113-bit values). y is the correctly rounded value
// unless y + ey lies within that of a rounding midpoint, or beyond it (the
// rounding of s, up to 2^-9 ulp, crossed one). A lane within exp_window
// (2^-12 ulp) of the midpoint on its side, or beyond, therefore takes the
// scalar exp, which is correctly rounded (0.1 % of the lanes; it was 1.7 %
// while the decision read y's rounding alone, blind to the 0.004 ulp of s's
// rounding and T_lo r); every other lane has its bits already
// (vector_math_test).
// Arguments beyond |x| < 708, where the result would leave the normal range,
// and NaN take the scalar exp too.
//
// pow(x, y) = exp(y log x) with log x as a double-double: x = 2^k m,
// m in [1, 2) in the interval j of width 1/128, r = m/c_j - 1 by one fused
// multiply-add (|r| < 1/256, rounding 2^-53 |r|), log x = k ln2 + log c_j +
// log1p(r) (to r^8), summed with the errors of the two large additions kept;
// then y log x as a double plus its exact product error plus the low parts,
// fed to exp as x + c. Before the last rounding within 0.004 + 0.004 |y| ulp
// of exact (the 0.004 for exp's part, now below 2^-14), hence the band of
// pow_window (some 2 % of the lanes);
// those lanes, bases outside [2^-1000, 2^1000] (zero, negative,
// infinite, NaN) and products beyond |y log x| < 700 take the scalar power
// (pow_lane: numeric/fixed_power.h for 5/17, pow.h for another exponent). The exponents
// with a table of their own (5/17 and -5/17) take a shorter path, without
// the logarithm and the exponential (pow_fixed_core).
#ifndef HYDRIX_BATCH_VECTOR_MATH_AVX2_H
#define HYDRIX_BATCH_VECTOR_MATH_AVX2_H

#include "batch/lanes_scalar.h"
#include "batch/pairs_avx2.h"
#include "batch/vector_math_tables.h"
#include "numeric/cr_tables.h"
#include "numeric/ln10_split.h"

#include <immintrin.h>

#include <cstdint>

namespace hydrix {
namespace vector_math {

typedef std::uint64_t u4 __attribute__((vector_size(32))); // bit patterns, wrapping

[[gnu::always_inline]] inline d4 fma(d4 a, d4 b, d4 c) noexcept {
    return _mm256_fmadd_pd(a, b, c);
}
[[gnu::always_inline]] inline d4 splat(double x) noexcept {
    return d4{x, x, x, x};
}
// Rows index[0..3] of a table of N doubles a row, as the lanes of its
// columns 0 and 1 (and 2 for rows of four): one load of two doubles per row
// and column pair, then unpacked. The offsets of the rows are formed as one
// vector and then taken apart. (Zen 3 takes about twice as long for a
// gather of four doubles as for these loads and shuffles.)
template <int N> struct Rows {
    const double* base;
    std::int64_t i0, i1, i2, i3; // offsets in doubles
    Rows(const double (*table)[N], m4 index) noexcept : base(&table[0][0]) {
        const __m256i v = reinterpret_cast<__m256i>(index * N);
        const __m128i lo = _mm256_castsi256_si128(v), hi = _mm256_extracti128_si256(v, 1);
        i0 = _mm_cvtsi128_si64(lo);
        i1 = _mm_extract_epi64(lo, 1);
        i2 = _mm_cvtsi128_si64(hi);
        i3 = _mm_extract_epi64(hi, 1);
    }
    // Columns c and c + 1.
    [[gnu::always_inline]] void columns(int c, d4& a, d4& b) const noexcept {
        const __m256d r02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(base + i0 + c)),
                                                 _mm_load_pd(base + i2 + c), 1);
        const __m256d r13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(base + i1 + c)),
                                                 _mm_load_pd(base + i3 + c), 1);
        a = _mm256_unpacklo_pd(r02, r13);
        b = _mm256_unpackhi_pd(r02, r13);
    }
};
[[gnu::always_inline]] inline d4 abs(d4 x) noexcept {
    return reinterpret_cast<d4>(reinterpret_cast<m4>(x) & 0x7fffffffffffffff);
}
// a + b = s + e exactly (Knuth's two-sum, any order of magnitude).
[[gnu::always_inline]] inline void two_sum(d4 a, d4 b, d4& s, d4& e) noexcept {
    s = a + b;
    const d4 bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

constexpr double shift = 0x1.8p52;                // adding it rounds to an integer
constexpr double inv_step = 0x1.71547652b82fep+7; // 128/ln2
constexpr double C1 = 0x1.62e42fefa2000p-8;       // ln2/128, 40 bits
constexpr double C2 = 0x1.9ef35793c7673p-48;      // ln2/128 - C1
constexpr double ln2_hi = 0x1.62e42fefa2000p-1;   // ln2, 40 bits
constexpr double ln2_lo = 0x1.9ef35793c7673p-41;  // ln2 - ln2_hi
// Half-widths, in ulps, of the bands around the rounding midpoints where a
// lane takes the scalar function, and the bounds on the error of the vector
// value before its last rounding that they cover (exp_unrounded and
// pow_fixed_unrounded; vector_math_test measures both). The general power's
// band is older and wider: 0.008 for exp's part of the error (then 0.004),
// 0.005 |y| for the rounding of r scaled by y, and a per-|y log x| term for
// the vector logarithm's rounding carried through exp.
constexpr double exp_bound = 0x1p-14;
constexpr double exp_window = 0x1p-12;
constexpr double fixed_bound = 9e-5;
constexpr double fixed_window = 0x1p-12;
constexpr double pow_window = 0.008;        // plus the two terms below
constexpr double pow_window_per_z = 4.5e-5; // per unit of |y log x|
constexpr double pow_window_per_y = 0.005;  // per unit of |y|

// Whether y may not be the value y + ey correctly rounded: ey, the vector
// path's estimate of the value's distance from y, lies within `window` ulps
// of the midpoint on its side or beyond it (the rounding of s put y one ulp
// off). |ey| against half an ulp of y, or half the ulp below y where y is a
// power of two and ey is negative (the bits of y less one, by the sign bit
// of ey, give that binade's exponent).
[[gnu::always_inline]] inline m4 undecided(d4 ey, d4 y, d4 window) noexcept {
    const u4 side = reinterpret_cast<u4>(y) - (reinterpret_cast<u4>(ey) >> 63);
    const d4 half = reinterpret_cast<d4>((side & 0x7ff0000000000000) - (53ULL << 52));
    return abs(ey) > half * fma(window, splat(-2.0), splat(1.0));
}

// A value before its last rounding, y + ey (|ey| about half an ulp of y),
// times 2^e, e in the exponent field's position of `scale`.
struct Unrounded {
    d4 y, ey;
    u4 scale;
};

// exp(x + c) / 2^e before the last rounding, for lanes with |x| < 708; |c|
// within a few ulps of x (see vector_math::exp).
[[gnu::always_inline]] inline Unrounded exp_unrounded(d4 x, d4 c) noexcept {
    const d4 t = fma(x, splat(inv_step), splat(shift));
    const d4 kd = t - shift;
    const m4 ki = reinterpret_cast<m4>(t); // low bits: k in two's complement
    const d4 r1 = fma(kd, splat(-C1), x);  // exact
    const d4 u = kd * C2;
    d4 r, re;
    two_sum(r1, -u, r, re);
    re = fma(kd, splat(-C2), u) + re + c; // u's rounding, then the correction
    const m4 j = ki & 127;
    d4 T_hi, T_lo;
    Rows<2>(cr_table::exp2, j + j).columns(0, T_hi, T_lo); // 2^(j/128): row 2j of 2^(i/256)
    const d4 r2 = r * r;
    // exp(r) - 1 - r, Taylor to r^6, in powers of r^2 (Estrin's scheme: a
    // chain of three fused multiply-adds instead of five)
    const d4 q01 = fma(r, splat(1.0 / 6.0), splat(0.5));
    const d4 q23 = fma(r, splat(1.0 / 120.0), splat(1.0 / 24.0));
    d4 q = fma(r2, fma(r2, splat(1.0 / 720.0), q23), q01);
    q = fma(q, r2, fma(re, fma(r2, splat(0.5), r), re)); // re e^r to r^2
    // q, the last term formed, enters last: s = T_hi q + (T_hi r + tl).
    const d4 tl = fma(T_lo, r, T_lo);
    const d4 s = fma(T_hi, q, fma(T_hi, r, tl));
    const d4 y = T_hi + s;
    // V - y for V = T_hi + T_hi r + T_hi q + tl: T_hi - y is exact; the first
    // fused multiply-add's result is about -(T_hi q + tl), below 2^-17 T_hi,
    // the second's about -tl, so their roundings are below 2^-70 T_hi.
    const d4 ey = fma(T_hi, q, fma(T_hi, r, T_hi - y)) + tl;
    // 2^e into the exponent field, in wrapping arithmetic (lanes outside the
    // range are replaced by the caller).
    const u4 e = (reinterpret_cast<u4>(ki) & ~static_cast<std::uint64_t>(127)) << 45;
    return Unrounded{y, ey, e};
}

// exp(x + c) rounded, as exp_unrounded; sets `near` in the lanes where y
// may not be it (undecided: within `window` ulps of a rounding midpoint, or
// beyond it).
[[gnu::always_inline]] inline d4 exp_core(d4 x, d4 c, d4 window, m4& near) noexcept {
    const Unrounded v = exp_unrounded(x, c);
    near = undecided(v.ey, v.y, window);
    return reinterpret_cast<d4>(reinterpret_cast<u4>(v.y) + v.scale);
}

// Lanes outside the range of exp_core: every lane where |x| < 708 fails
// (also NaN).
[[gnu::always_inline]] inline m4 outside(d4 x, double bound) noexcept {
    return ~(abs(x) < bound);
}

using ScalarLane = double (*)(double, double) noexcept;

// The scalar library's value in the lanes of `mask` (bit k for lane k), out
// of line: the hot path keeps its registers, and each value is blended into
// the vector in a register (reloading a vector over stores of single lanes
// would wait for them to reach the cache).
[[gnu::noinline, gnu::cold]] inline d4 patch_lanes(d4 y, d4 x, int mask, double e,
                                                   ScalarLane f) noexcept {
    alignas(32) double a[4];
    _mm256_store_pd(a, x);
    for (; mask != 0; mask &= mask - 1) {
        const int k = __builtin_ctz(static_cast<unsigned>(mask));
        const m4 lane = m4{0, 1, 2, 3} == static_cast<std::int64_t>(k);
        y = _mm256_blendv_pd(y, splat(f(a[k], e)), reinterpret_cast<__m256d>(lane));
    }
    return y;
}

// The scalar library's value in the lanes of `redo`.
[[gnu::always_inline]] inline d4 patch(d4 y, m4 redo, d4 x, double e, ScalarLane f) noexcept {
    const int mask = _mm256_movemask_pd(reinterpret_cast<__m256d>(redo));
    return __builtin_expect(mask != 0, 0) ? patch_lanes(y, x, mask, e, f) : y;
}
[[gnu::always_inline]] inline d8 patch(d8 y, m8 redo, d8 x, double e, ScalarLane f) noexcept {
    const int lo = _mm256_movemask_pd(reinterpret_cast<__m256d>(redo.lo));
    const int hi = _mm256_movemask_pd(reinterpret_cast<__m256d>(redo.hi));
    if (__builtin_expect((lo | hi) != 0, 0)) {
        if (lo != 0) {
            y.lo = patch_lanes(y.lo, x.lo, lo, e, f);
        }
        if (hi != 0) {
            y.hi = patch_lanes(y.hi, x.hi, hi, e, f);
        }
    }
    return y;
}

inline d4 exp(d4 x) noexcept {
    m4 near;
    const d4 y = exp_core(x, splat(0.0), splat(exp_window), near);
    return patch(y, near | outside(x, 708.0), x, 0.0, exp_lane);
}
[[gnu::always_inline]] inline d8 exp(d8 x) noexcept {
    m4 near_lo, near_hi;
    const d8 y{exp_core(x.lo, splat(0.0), splat(exp_window), near_lo),
               exp_core(x.hi, splat(0.0), splat(exp_window), near_hi)};
    return patch(y, m8{near_lo | outside(x.lo, 708.0), near_hi | outside(x.hi, 708.0)}, x, 0.0,
                 exp_lane);
}
// Sixteen lanes and more: eight at a time.
template <class H> [[gnu::always_inline]] inline Pair<Pair<H>> exp(Pair<Pair<H>> x) noexcept {
    return Pair<Pair<H>>{exp(x.lo), exp(x.hi)};
}

// 10^x = exp(y + c) for y = x ln10 rounded and c the rounding of the
// product, as the scalar ten_to forms them (numeric/ten_to.h): the
// exponential's core with c as its correction, and the lanes near a rounding
// midpoint or outside the core's range from the scalar ten_to, correctly
// rounded like every other lane. The argument y + c, |c| <= 2^-53 |y|, is
// within 2^-94 of x ln10 (|x ln10| < 708).
[[gnu::always_inline]] inline void ten_to_argument(d4 x, d4& y, d4& c) noexcept {
    using namespace ln10_split;
    y = x * L;
    const d4 t = split * x;
    const d4 x_hi = t - (t - x);
    const d4 x_tail = x - x_hi;
    c = ((x_hi * L_hi - y) + x_hi * L_tail + x_tail * L_hi) + x_tail * L_tail + x * L_lo;
}
[[gnu::always_inline]] inline d4 ten_to_core(d4 x, m4& redo) noexcept {
    d4 y, c;
    ten_to_argument(x, y, c);
    m4 near;
    const d4 out = exp_core(y, c, splat(exp_window), near);
    redo = near | outside(y, 708.0);
    return out;
}
inline d4 ten_to(d4 x) noexcept {
    m4 redo;
    const d4 y = ten_to_core(x, redo);
    return patch(y, redo, x, 0.0, ten_to_lane);
}
[[gnu::always_inline]] inline d8 ten_to(d8 x) noexcept {
    m8 redo;
    const d8 y{ten_to_core(x.lo, redo.lo), ten_to_core(x.hi, redo.hi)};
    return patch(y, redo, x, 0.0, ten_to_lane);
}
template <class H> [[gnu::always_inline]] inline Pair<Pair<H>> ten_to(Pair<Pair<H>> x) noexcept {
    return Pair<Pair<H>>{ten_to(x.lo), ten_to(x.hi)};
}

// x^y for a double exponent y, in the lanes `redo` leaves clear: the others
// hold bases outside [2^-1000, 2^1000], products beyond |y log x| < 700, or
// values near a rounding midpoint.
[[gnu::always_inline]] inline d4 pow_core(d4 x, double y, m4& redo) noexcept {
    const m4 bits = reinterpret_cast<m4>(x);
    // Bases in [2^-1000, 2^1000): positive, normal, finite.
    const m4 bad_base = ~((bits >= 0x0170000000000000) & (bits < 0x7e70000000000000));
    // Logical shifts (AVX2 has no arithmetic one of 64 bits): the sign bit
    // is 0 wherever k and j are used.
    const u4 ubits = reinterpret_cast<u4>(bits);
    const m4 k = reinterpret_cast<m4>(ubits >> 52) - 1023;
    const m4 j = reinterpret_cast<m4>((ubits >> 45) & 127);
    const d4 m = reinterpret_cast<d4>((bits & 0x000fffffffffffff) | 0x3ff0000000000000);
    const d4 kd = _mm256_cvtepi32_pd(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
        reinterpret_cast<__m256i>(k), _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0))));
    const Rows<4> row(log_rows, j);
    d4 inv_centre, log_centre_hi, log_centre_lo, unused;
    row.columns(0, inv_centre, log_centre_hi);
    row.columns(2, log_centre_lo, unused);
    const d4 r = fma(m, inv_centre, splat(-1.0));
    // log1p(r) - r, to r^8, in powers of r^2 (Estrin's scheme)
    const d4 r2 = r * r;
    const d4 r4 = r2 * r2;
    const d4 q01 = fma(r, splat(1.0 / 3.0), splat(-0.5));
    const d4 q23 = fma(r, splat(1.0 / 5.0), splat(-1.0 / 4.0));
    const d4 q45 = fma(r, splat(1.0 / 7.0), splat(-1.0 / 6.0));
    const d4 q = fma(r4, fma(r2, splat(-1.0 / 8.0), q45), fma(r2, q23, q01)) * r2;
    d4 a, ae, s, se;
    two_sum(kd * ln2_hi, log_centre_hi, a, ae); // k ln2_hi is exact
    two_sum(a, r, s, se);
    const d4 t = ((ae + se) + (kd * ln2_lo + log_centre_lo)) + q;
    // log x = l + lt with |lt| <= ulp(l)/2 (q may cancel most of s).
    const d4 l = s + t;
    const d4 lt = t - (l - s);
    const d4 z = l * y;
    const d4 zc = fma(l, splat(y), -z) + lt * y;
    m4 near;
    const d4 window = fma(abs(z), splat(pow_window_per_z),
                          splat(pow_window + pow_window_per_y * (y < 0.0 ? -y : y)));
    const d4 out = exp_core(z, zc, window, near);
    redo = near | bad_base | outside(z, 700.0);
    return out;
}

// x^e for the fixed exponent e of a table P of vector_math_tables.h and
// bases in [2^-3, 2) (sub-region 1's Z^(5/17): Z lies within 0.2 and 1.8 in
// the liquid states), before its last rounding: x = 2^b m, m r_j = 1 + r + pe
// with p = m r_j rounded, pe its exact error and r = p - 1 exact (|r| <=
// 2^-8, |pe| <= 2^-53), x^e = T (1 + r + pe)^e with T = T_hi + T_lo the
// 106-bit table value for the binade and the interval, and
//   (1 + r + pe)^e = 1 + e r + X + (e + 2 c2 r) pe,
// X = c2 r^2 + ... + c7 r^7 (the binomial series), e r = p1 + p1e exactly;
// then V = T_hi + T_hi p1 + T_hi X + w, w = T_hi ((e + 2 c2 r) pe + p1e) +
// T_lo (1 + p1), with s = T_hi X + (T_hi p1 + w), y and ey as in
// exp_unrounded (X last): no logarithm, no exponential. Against the exact
// value, in units of 2^-70 T_hi: the truncation at r^7 4.9 for -5/17 (1 for
// 5/17), X's roundings 1.5, the r^2 pe term 0.9, ey's inner rounding 0.5;
// 7.8 in all, 2^-14.0 ulp (fixed_bound: 9e-5; measured 2^-14.5 for -5/17,
// 2^-16.8 for 5/17, against 113-bit values).
// Without pe and the product p1e (r by one fused multiply-add, e r rounded)
// the bound was 0.0016 ulp, and the band took 1.9 % of the lanes to the
// scalar power; now 0.05 %. Bases outside the range take the scalar power,
// as do the undecided values.
template <class P>
[[gnu::always_inline]] inline Unrounded pow_fixed_unrounded(d4 x, m4& inside) noexcept {
    const u4 ubits = reinterpret_cast<u4>(x);
    // Row 128 b + j, from the exponent field and the top seven bits of the
    // mantissa; inside [0, 512) exactly for the positive bases of the range
    // (zero, subnormals, negative bases, infinities and NaN fall outside).
    const m4 row = reinterpret_cast<m4>((ubits >> 45) - static_cast<std::uint64_t>(1020 << 7));
    inside = (row > -1) & (row < 512);
    const Rows<4> rows(P::rows, row & 511);
    d4 inv_centre, T_hi, T_lo, unused;
    rows.columns(0, inv_centre, T_hi);
    rows.columns(2, T_lo, unused);
    const d4 m = reinterpret_cast<d4>((ubits & 0x000fffffffffffff) | 0x3ff0000000000000);
    const d4 p = m * inv_centre;
    const d4 pe = fma(m, inv_centre, -p); // exact
    const d4 r = p - 1.0;                 // exact: m r_j = 1 + r + pe
    // (1 + r)^e - 1 = e r + X, X = r^2 (c2 + c3 r + ... + c7 r^5), Estrin's
    // scheme; e r = p1 + p1e exactly
    const d4 r2 = r * r;
    const d4 p01 = fma(r, splat(P::c[1]), splat(P::c[0]));
    const d4 p23 = fma(r, splat(P::c[3]), splat(P::c[2]));
    const d4 p45 = fma(r, splat(P::c[5]), splat(P::c[4]));
    const d4 X = r2 * fma(r2 * r2, p45, fma(r2, p23, p01));
    const d4 p1 = r * P::exponent;
    const d4 p1e = fma(r, splat(P::exponent), -p1);
    // pe enters by the derivative e (1 + r)^(e - 1) = e + 2 c2 r + ...
    const d4 d = fma(r, splat(2.0 * P::c[0]), splat(P::exponent));
    // X, the last term formed, enters last: s = T_hi X + (T_hi p1 + w).
    const d4 w = fma(T_hi, fma(d, pe, p1e), fma(T_lo, p1, T_lo));
    const d4 s = fma(T_hi, X, fma(T_hi, p1, w));
    const d4 y = T_hi + s;
    const d4 ey = fma(T_hi, X, fma(T_hi, p1, T_hi - y)) + w;
    return Unrounded{y, ey, u4{0, 0, 0, 0}};
}
template <class P> [[gnu::always_inline]] inline d4 pow_fixed_core(d4 x, m4& redo) noexcept {
    m4 inside;
    const Unrounded v = pow_fixed_unrounded<P>(x, inside);
    redo = undecided(v.ey, v.y, splat(fixed_window)) | ~inside;
    return v.y;
}

// The fixed-exponent path for the exponents that have a table, the general
// one for any other.
[[gnu::always_inline]] inline d4 pow_any_core(d4 x, double y, m4& redo) noexcept {
    if (y == power_5_17::exponent) {
        return pow_fixed_core<power_5_17>(x, redo);
    }
    if (y == power_minus_5_17::exponent) {
        return pow_fixed_core<power_minus_5_17>(x, redo);
    }
    return pow_core(x, y, redo);
}

inline d4 pow(d4 x, double y) noexcept {
    m4 redo;
    const d4 out = pow_any_core(x, y, redo);
    return patch(out, redo, x, y, pow_lane);
}
[[gnu::always_inline]] inline d8 pow(d8 x, double y) noexcept {
    m8 redo;
    const d8 out{pow_any_core(x.lo, y, redo.lo), pow_any_core(x.hi, y, redo.hi)};
    return patch(out, redo, x, y, pow_lane);
}
template <class H>
[[gnu::always_inline]] inline Pair<Pair<H>> pow(Pair<Pair<H>> x, double y) noexcept {
    return Pair<Pair<H>>{pow(x.lo, y), pow(x.hi, y)};
}

} // namespace vector_math
} // namespace hydrix

#endif
