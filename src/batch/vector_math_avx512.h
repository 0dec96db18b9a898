// The exponential, ten to a power and the real power of eight doubles at
// once in the 512-bit registers of AVX-512, for the AVX-512 array calls
// (included only by code compiled for AVX-512F, DQ, VL and FMA), correctly
// rounded: the bits of the library's scalar exp, ten_to and powers
// (numeric/exp.h, ten_to.h, fixed_power.h, pow.h).
//
// The algorithms, the tables, the operations and the bands around the
// rounding midpoints are those of the four-lane functions
// (vector_math_avx2.h, which states their error), so a lane comes out of the
// vector evaluation with the same value before its last rounding and the
// same decision to hand over to the scalar function: the lanes handed over
// are the same ones, and every lane has the scalar bits either way. What
// differs is the machinery: the comparisons give mask registers, the
// selects are masked moves, the 64-bit integer lanes convert to double in
// one instruction, and a lane handed over is patched in by a masked move.
//
// The results that the formulations need (vector_math_test and
// vector_math_avx512_test hold both widths to the scalar functions).
#ifndef HYDRIX_BATCH_VECTOR_MATH_AVX512_H
#define HYDRIX_BATCH_VECTOR_MATH_AVX512_H

#include "batch/lanes_scalar.h"
#include "batch/vector_math_tables.h"
#include "numeric/cr_tables.h"
#include "numeric/ln10_split.h"

// GCC 12's AVX-512 intrinsics start the result of an unmasked operation
// from a register they leave unset on purpose (`__Y = __Y`), which its own
// uninitialised-use warning then flags in every caller: silenced for the
// intrinsic headers alone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>

namespace hydrix {
namespace avx512 {

// The tables of the four-lane functions (data only).
using vector_math::log_rows;
using vector_math::power_5_17;
using vector_math::power_minus_5_17;

using f8 = __m512d;  // eight doubles
using i8 = __m512i;  // eight 64-bit integers
using k8 = __mmask8; // a bit per lane, lane k in bit k

[[gnu::always_inline]] inline f8 splat(double x) noexcept {
    return _mm512_set1_pd(x);
}
[[gnu::always_inline]] inline f8 fma(f8 a, f8 b, f8 c) noexcept {
    return _mm512_fmadd_pd(a, b, c);
}
[[gnu::always_inline]] inline i8 bits_of(f8 x) noexcept {
    return _mm512_castpd_si512(x);
}
[[gnu::always_inline]] inline f8 from_bits(i8 x) noexcept {
    return _mm512_castsi512_pd(x);
}
[[gnu::always_inline]] inline f8 abs(f8 x) noexcept {
    return from_bits(_mm512_and_si512(bits_of(x), _mm512_set1_epi64(0x7fffffffffffffff)));
}
// a < b in the lanes where both are ordered (false for NaN, no flag raised).
[[gnu::always_inline]] inline k8 less(f8 a, f8 b) noexcept {
    return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ);
}
// a + b = s + e exactly (Knuth's two-sum, any order of magnitude).
[[gnu::always_inline]] inline void two_sum(f8 a, f8 b, f8& s, f8& e) noexcept {
    s = _mm512_add_pd(a, b);
    const f8 bb = _mm512_sub_pd(s, a);
    e = _mm512_add_pd(_mm512_sub_pd(a, _mm512_sub_pd(s, bb)), _mm512_sub_pd(b, bb));
}

// Rows index[0..7] of a table of N doubles a row, as the lanes of its
// columns: one load of two doubles per row and column pair, four rows put
// together in a register by inserts, then unpacked (as the four-lane Rows).
// Rows k = 0..7 of the 8 x 8 matrix whose columns are g[0..7]: lane k of
// each, in that order (unpacks of pairs, then two rounds of 128-bit lane
// shuffles). Also the columns of eight rows of eight.
[[gnu::always_inline]] inline void transpose8(const f8* g, f8* row) noexcept {
    f8 t[8], u[8];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        t[2 * i] = _mm512_unpacklo_pd(g[2 * i], g[2 * i + 1]);     // lanes 0, 2, 4, 6
        t[2 * i + 1] = _mm512_unpackhi_pd(g[2 * i], g[2 * i + 1]); // lanes 1, 3, 5, 7
    }
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        const f8* a = t + 4 * h;
        u[4 * h + 0] = _mm512_shuffle_f64x2(a[0], a[2], 0x88); // lanes 0, 4
        u[4 * h + 1] = _mm512_shuffle_f64x2(a[1], a[3], 0x88); // lanes 1, 5
        u[4 * h + 2] = _mm512_shuffle_f64x2(a[0], a[2], 0xdd); // lanes 2, 6
        u[4 * h + 3] = _mm512_shuffle_f64x2(a[1], a[3], 0xdd); // lanes 3, 7
    }
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        row[k] = _mm512_shuffle_f64x2(u[k], u[4 + k], 0x88);
        row[k + 4] = _mm512_shuffle_f64x2(u[k], u[4 + k], 0xdd);
    }
}

template <int N> struct Rows {
    const double* base;
    std::int64_t i[8]; // offsets in doubles
    Rows(const double (*table)[N], i8 index) noexcept : base(&table[0][0]) {
        const i8 v = index * static_cast<long long>(N);
        const __m128i q0 = _mm512_castsi512_si128(v), q1 = _mm512_extracti64x2_epi64(v, 1),
                      q2 = _mm512_extracti64x2_epi64(v, 2), q3 = _mm512_extracti64x2_epi64(v, 3);
        i[0] = _mm_cvtsi128_si64(q0);
        i[1] = _mm_extract_epi64(q0, 1);
        i[2] = _mm_cvtsi128_si64(q1);
        i[3] = _mm_extract_epi64(q1, 1);
        i[4] = _mm_cvtsi128_si64(q2);
        i[5] = _mm_extract_epi64(q2, 1);
        i[6] = _mm_cvtsi128_si64(q3);
        i[7] = _mm_extract_epi64(q3, 1);
    }
    // Columns c to c + 7 (c a multiple of eight, rows of a multiple of
    // eight): eight loads of a row's eight doubles, transposed.
    [[gnu::always_inline]] void octet(int c, f8* column) const noexcept {
        f8 g[8];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            g[k] = _mm512_load_pd(base + i[k] + c);
        }
        transpose8(g, column);
    }
    // Columns c and c + 1: the pairs of rows 0, 2, 4, 6 and of rows 1, 3,
    // 5, 7 each put together by a tree of inserts two deep, then unpacked.
    [[gnu::always_inline]] void columns(int c, f8& a, f8& b) const noexcept {
        const auto pair = [&](int k) { return _mm_load_pd(base + i[k] + c); };
        const auto four = [&](int k) {
            const __m256d lo =
                _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(k)), pair(k + 2), 1);
            const __m256d hi =
                _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(k + 4)), pair(k + 6), 1);
            return _mm512_insertf64x4(_mm512_castpd256_pd512(lo), hi, 1);
        };
        const f8 even = four(0), odd = four(1);
        a = _mm512_unpacklo_pd(even, odd);
        b = _mm512_unpackhi_pd(even, odd);
    }
    // Columns 0 to 3 of rows of four: a load of each row, rows k and k + 4
    // in one register, unpacked, then the 128-bit pairs of two registers
    // permuted into place.
    [[gnu::always_inline]] void quad(f8 (&column)[4]) const noexcept {
        static_assert(N == 4, "rows of four");
        const auto two = [&](int k) {
            return _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_load_pd(base + i[k])),
                                      _mm256_load_pd(base + i[k + 4]), 1);
        };
        const f8 r04 = two(0), r15 = two(1), r26 = two(2), r37 = two(3);
        const f8 t0 = _mm512_unpacklo_pd(r04, r15), t1 = _mm512_unpackhi_pd(r04, r15);
        const f8 t2 = _mm512_unpacklo_pd(r26, r37), t3 = _mm512_unpackhi_pd(r26, r37);
        const __m512i even = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
        const __m512i odd = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
        column[0] = _mm512_permutex2var_pd(t0, even, t2);
        column[1] = _mm512_permutex2var_pd(t1, even, t3);
        column[2] = _mm512_permutex2var_pd(t0, odd, t2);
        column[3] = _mm512_permutex2var_pd(t1, odd, t3);
    }
};

// The constants and bands of the four-lane functions (vector_math_avx2.h).
constexpr double shift = 0x1.8p52;                // adding it rounds to an integer
constexpr double inv_step = 0x1.71547652b82fep+7; // 128/ln2
constexpr double C1 = 0x1.62e42fefa2000p-8;       // ln2/128, 40 bits
constexpr double C2 = 0x1.9ef35793c7673p-48;      // ln2/128 - C1
constexpr double ln2_hi = 0x1.62e42fefa2000p-1;   // ln2, 40 bits
constexpr double ln2_lo = 0x1.9ef35793c7673p-41;  // ln2 - ln2_hi
constexpr double exp_window = 0x1p-12;
constexpr double fixed_window = 0x1p-12;
constexpr double pow_window = 0.008;
constexpr double pow_window_per_z = 4.5e-5;
constexpr double pow_window_per_y = 0.005;

// Whether y may not be the value y + ey correctly rounded, as undecided of
// vector_math_avx2.h.
[[gnu::always_inline]] inline k8 undecided(f8 ey, f8 y, f8 window) noexcept {
    const i8 side = _mm512_sub_epi64(bits_of(y), _mm512_srli_epi64(bits_of(ey), 63));
    const f8 half =
        from_bits(_mm512_sub_epi64(_mm512_and_si512(side, _mm512_set1_epi64(0x7ff0000000000000)),
                                   _mm512_set1_epi64(53LL << 52)));
    return _mm512_cmp_pd_mask(abs(ey), _mm512_mul_pd(half, fma(window, splat(-2.0), splat(1.0))),
                              _CMP_GT_OQ);
}

// exp(x + c) for lanes with |x| < 708, |c| within a few ulps of x, as
// exp_unrounded and exp_core of vector_math_avx2.h; `near` gets the lanes
// whose y may not be the correctly rounded value (undecided).
[[gnu::always_inline]] inline f8 exp_core(f8 x, f8 c, f8 window, k8& near) noexcept {
    const f8 t = fma(x, splat(inv_step), splat(shift));
    const f8 kd = _mm512_sub_pd(t, splat(shift));
    const i8 ki = bits_of(t);             // low bits: k in two's complement
    const f8 r1 = fma(kd, splat(-C1), x); // exact
    const f8 u = _mm512_mul_pd(kd, splat(C2));
    f8 r, re;
    two_sum(r1, -u, r, re);
    re = _mm512_add_pd(_mm512_add_pd(fma(kd, splat(-C2), u), re), c);
    const i8 j = _mm512_and_si512(ki, _mm512_set1_epi64(127));
    f8 T_hi, T_lo;
    Rows<2>(cr_table::exp2, j + j).columns(0, T_hi, T_lo); // 2^(j/128): row 2j of 2^(i/256)
    const f8 r2 = _mm512_mul_pd(r, r);
    const f8 q01 = fma(r, splat(1.0 / 6.0), splat(0.5));
    const f8 q23 = fma(r, splat(1.0 / 120.0), splat(1.0 / 24.0));
    f8 q = fma(r2, fma(r2, splat(1.0 / 720.0), q23), q01);
    q = fma(q, r2, fma(re, fma(r2, splat(0.5), r), re));
    const f8 tl = fma(T_lo, r, T_lo);
    const f8 s = fma(T_hi, q, fma(T_hi, r, tl));
    const f8 y = _mm512_add_pd(T_hi, s);
    const f8 ey = _mm512_add_pd(fma(T_hi, q, fma(T_hi, r, _mm512_sub_pd(T_hi, y))), tl);
    near = undecided(ey, y, window);
    // 2^e into the exponent field, in wrapping arithmetic (lanes outside the
    // range are replaced by the caller).
    const i8 e = _mm512_slli_epi64(_mm512_andnot_si512(_mm512_set1_epi64(127), ki), 45);
    return from_bits(_mm512_add_epi64(bits_of(y), e));
}

// Lanes outside the range of exp_core: every lane where |x| < bound fails
// (also NaN).
[[gnu::always_inline]] inline k8 outside(f8 x, double bound) noexcept {
    return static_cast<k8>(~less(abs(x), splat(bound)));
}

using ScalarLane = double (*)(double, double) noexcept;

// The scalar library's value in the lanes of `mask`, out of line (the hot
// path keeps its registers), each moved into its lane under a one-bit mask.
[[gnu::noinline, gnu::cold]] inline f8 patch_lanes(f8 y, f8 x, unsigned mask, double e,
                                                   ScalarLane f) noexcept {
    alignas(64) double a[8];
    _mm512_store_pd(a, x);
    for (; mask != 0; mask &= mask - 1) {
        const unsigned k = static_cast<unsigned>(__builtin_ctz(mask));
        y = _mm512_mask_mov_pd(y, static_cast<k8>(1u << k), splat(f(a[k], e)));
    }
    return y;
}

// The scalar library's value in the lanes of `redo`.
[[gnu::always_inline]] inline f8 patch(f8 y, k8 redo, f8 x, double e, ScalarLane f) noexcept {
    return __builtin_expect(redo != 0, 0) ? patch_lanes(y, x, redo, e, f) : y;
}
// Two vectors, one test for both.
[[gnu::always_inline]] inline void patch(f8& lo, f8& hi, k8 redo_lo, k8 redo_hi, f8 x_lo, f8 x_hi,
                                         double e, ScalarLane f) noexcept {
    if (__builtin_expect((redo_lo | redo_hi) != 0, 0)) {
        if (redo_lo != 0) {
            lo = patch_lanes(lo, x_lo, redo_lo, e, f);
        }
        if (redo_hi != 0) {
            hi = patch_lanes(hi, x_hi, redo_hi, e, f);
        }
    }
}

// exp(x), every lane to be patched in `redo`.
[[gnu::always_inline]] inline f8 exp_lanes(f8 x, k8& redo) noexcept {
    k8 near;
    const f8 y = exp_core(x, splat(0.0), splat(exp_window), near);
    redo = near | outside(x, 708.0);
    return y;
}

// 10^x = exp(y + c), y = x ln10 rounded and c the rounding of the product,
// as the scalar ten_to forms them (numeric/ten_to.h).
[[gnu::always_inline]] inline f8 ten_to_core(f8 x, k8& redo) noexcept {
    using namespace ln10_split;
    const f8 y = _mm512_mul_pd(x, splat(L));
    const f8 t = _mm512_mul_pd(splat(split), x);
    const f8 x_hi = _mm512_sub_pd(t, _mm512_sub_pd(t, x));
    const f8 x_tail = _mm512_sub_pd(x, x_hi);
    // ((x_hi L_hi - y) + x_hi L_tail + x_tail L_hi) + x_tail L_tail + x L_lo
    f8 c = _mm512_sub_pd(_mm512_mul_pd(x_hi, splat(L_hi)), y);
    c = _mm512_add_pd(c, _mm512_mul_pd(x_hi, splat(L_tail)));
    c = _mm512_add_pd(c, _mm512_mul_pd(x_tail, splat(L_hi)));
    c = _mm512_add_pd(c, _mm512_mul_pd(x_tail, splat(L_tail)));
    c = _mm512_add_pd(c, _mm512_mul_pd(x, splat(L_lo)));
    k8 near;
    const f8 out = exp_core(y, c, splat(exp_window), near);
    redo = near | outside(y, 708.0);
    return out;
}

// x^y for a double exponent y, as pow_core of vector_math_avx2.h, in the
// lanes `redo` leaves clear.
[[gnu::always_inline]] inline f8 pow_core(f8 x, double y, k8& redo) noexcept {
    const i8 bits = bits_of(x);
    // Bases in [2^-1000, 2^1000): positive, normal, finite.
    const k8 good_base = _mm512_cmpge_epi64_mask(bits, _mm512_set1_epi64(0x0170000000000000)) &
                         _mm512_cmplt_epi64_mask(bits, _mm512_set1_epi64(0x7e70000000000000));
    const i8 k = _mm512_sub_epi64(_mm512_srli_epi64(bits, 52), _mm512_set1_epi64(1023));
    const i8 j = _mm512_and_si512(_mm512_srli_epi64(bits, 45), _mm512_set1_epi64(127));
    const f8 m =
        from_bits(_mm512_or_si512(_mm512_and_si512(bits, _mm512_set1_epi64(0x000fffffffffffff)),
                                  _mm512_set1_epi64(0x3ff0000000000000)));
    const f8 kd = _mm512_cvtepi64_pd(k); // exact: |k| < 2^11
    f8 column[4];
    Rows<4>(log_rows, j).quad(column);
    const f8 inv_centre = column[0], log_centre_hi = column[1], log_centre_lo = column[2];
    const f8 r = fma(m, inv_centre, splat(-1.0));
    const f8 r2 = _mm512_mul_pd(r, r);
    const f8 r4 = _mm512_mul_pd(r2, r2);
    const f8 q01 = fma(r, splat(1.0 / 3.0), splat(-0.5));
    const f8 q23 = fma(r, splat(1.0 / 5.0), splat(-1.0 / 4.0));
    const f8 q45 = fma(r, splat(1.0 / 7.0), splat(-1.0 / 6.0));
    const f8 q = _mm512_mul_pd(fma(r4, fma(r2, splat(-1.0 / 8.0), q45), fma(r2, q23, q01)), r2);
    f8 a, ae, s, se;
    two_sum(_mm512_mul_pd(kd, splat(ln2_hi)), log_centre_hi, a, ae); // k ln2_hi is exact
    two_sum(a, r, s, se);
    const f8 t =
        _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(ae, se),
                                    _mm512_add_pd(_mm512_mul_pd(kd, splat(ln2_lo)), log_centre_lo)),
                      q);
    const f8 l = _mm512_add_pd(s, t);
    const f8 lt = _mm512_sub_pd(t, _mm512_sub_pd(l, s));
    const f8 z = _mm512_mul_pd(l, splat(y));
    const f8 zc = _mm512_add_pd(fma(l, splat(y), -z), _mm512_mul_pd(lt, splat(y)));
    k8 near;
    const f8 window = fma(abs(z), splat(pow_window_per_z),
                          splat(pow_window + pow_window_per_y * (y < 0.0 ? -y : y)));
    const f8 out = exp_core(z, zc, window, near);
    redo = static_cast<k8>(near | static_cast<k8>(~good_base) | outside(z, 700.0));
    return out;
}

// x^e for the fixed exponent e of a table P of vector_math_tables.h and
// bases in [2^-3, 2), as pow_fixed_core of vector_math_avx2.h.
template <class P> [[gnu::always_inline]] inline f8 pow_fixed_core(f8 x, k8& redo) noexcept {
    const i8 bits = bits_of(x);
    // Row 128 b + j; inside [0, 512) exactly for the positive bases of the
    // range.
    const i8 row = _mm512_sub_epi64(_mm512_srli_epi64(bits, 45),
                                    _mm512_set1_epi64(static_cast<std::int64_t>(1020 << 7)));
    const k8 inside = _mm512_cmpgt_epi64_mask(row, _mm512_set1_epi64(-1)) &
                      _mm512_cmplt_epi64_mask(row, _mm512_set1_epi64(512));
    f8 column[4];
    Rows<4>(P::rows, _mm512_and_si512(row, _mm512_set1_epi64(511))).quad(column);
    const f8 inv_centre = column[0], T_hi = column[1], T_lo = column[2];
    const f8 m =
        from_bits(_mm512_or_si512(_mm512_and_si512(bits, _mm512_set1_epi64(0x000fffffffffffff)),
                                  _mm512_set1_epi64(0x3ff0000000000000)));
    const f8 p = _mm512_mul_pd(m, inv_centre);
    const f8 pe = fma(m, inv_centre, -p);
    const f8 r = _mm512_sub_pd(p, splat(1.0));
    const f8 r2 = _mm512_mul_pd(r, r);
    const f8 p01 = fma(r, splat(P::c[1]), splat(P::c[0]));
    const f8 p23 = fma(r, splat(P::c[3]), splat(P::c[2]));
    const f8 p45 = fma(r, splat(P::c[5]), splat(P::c[4]));
    const f8 X = _mm512_mul_pd(r2, fma(_mm512_mul_pd(r2, r2), p45, fma(r2, p23, p01)));
    const f8 p1 = _mm512_mul_pd(r, splat(P::exponent));
    const f8 p1e = fma(r, splat(P::exponent), -p1);
    const f8 d = fma(r, splat(2.0 * P::c[0]), splat(P::exponent));
    const f8 w = fma(T_hi, fma(d, pe, p1e), fma(T_lo, p1, T_lo));
    const f8 s = fma(T_hi, X, fma(T_hi, p1, w));
    const f8 y = _mm512_add_pd(T_hi, s);
    const f8 ey = _mm512_add_pd(fma(T_hi, X, fma(T_hi, p1, _mm512_sub_pd(T_hi, y))), w);
    redo = static_cast<k8>(undecided(ey, y, splat(fixed_window)) | static_cast<k8>(~inside));
    return y;
}

// The fixed-exponent path for the exponents that have a table, the general
// one for any other.
[[gnu::always_inline]] inline f8 pow_any_core(f8 x, double y, k8& redo) noexcept {
    if (y == power_5_17::exponent) {
        return pow_fixed_core<power_5_17>(x, redo);
    }
    if (y == power_minus_5_17::exponent) {
        return pow_fixed_core<power_minus_5_17>(x, redo);
    }
    return pow_core(x, y, redo);
}

// The functions of eight lanes, correctly rounded; inline in the blocks (a
// call would save every live vector register around it: all 32 are the
// caller's to save).
[[gnu::always_inline]] inline f8 exp(f8 x) noexcept {
    k8 redo;
    const f8 y = exp_lanes(x, redo);
    return patch(y, redo, x, 0.0, exp_lane);
}
[[gnu::always_inline]] inline f8 ten_to(f8 x) noexcept {
    k8 redo;
    const f8 y = ten_to_core(x, redo);
    return patch(y, redo, x, 0.0, ten_to_lane);
}
[[gnu::always_inline]] inline f8 pow(f8 x, double y) noexcept {
    k8 redo;
    const f8 out = pow_any_core(x, y, redo);
    return patch(out, redo, x, y, pow_lane);
}

} // namespace avx512
} // namespace hydrix

#endif
