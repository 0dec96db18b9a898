// Eight states at a time in the 512-bit registers of AVX-512, and sixteen as
// a pair of them: the lane types of numeric/lanes.h for the AVX-512 array
// calls. Included only by the files compiled for AVX-512 (batch_avx512.cpp,
// batch_avx512_steam.cpp, vector_math_avx512_test.cpp).
//
// v8 holds eight doubles, mask8 one bit per lane in a mask register: a
// comparison writes the mask register, a select is a masked move, and the
// test that ends a block early reads the mask as an integer. As with the
// four-lane types (lanes_avx2.h) the four arithmetic operators and the
// square root round each lane as the scalar operations do (no contraction),
// and the exponential, ten to a power and the real power are correctly
// rounded vector functions (vector_math_avx512.h) that hand the lanes near a
// rounding midpoint to the library's scalar functions, called out of line
// from a file compiled without AVX2 or AVX-512 (lanes_scalar.cpp): every
// lane has the bits of the scalar evaluation, and no function shared with
// the scalar library is ever compiled for AVX-512.
//
// The comparisons are the quiet ones, with the results of the C operators:
// false for a NaN, except !=, which is true.
#ifndef HYDRIX_BATCH_LANES_AVX512_H
#define HYDRIX_BATCH_LANES_AVX512_H

#include "batch/lanes_scalar.h"
#include "batch/vector_math_avx512.h"
#include "numeric/lanes.h"

#include <immintrin.h>

#include <cstdint>

namespace hydrix {
namespace avx512 {

struct v8 {
    f8 v;
};
struct mask8 {
    k8 k;
};

#define HYDRIX_V8_ARITH(op, fn)                                                                    \
    [[gnu::always_inline]] inline v8 operator op(v8 a, v8 b) noexcept {                            \
        return v8{fn(a.v, b.v)};                                                                   \
    }                                                                                              \
    [[gnu::always_inline]] inline v8 operator op(v8 a, double b) noexcept {                        \
        return v8{fn(a.v, _mm512_set1_pd(b))};                                                     \
    }                                                                                              \
    [[gnu::always_inline]] inline v8 operator op(double a, v8 b) noexcept {                        \
        return v8{fn(_mm512_set1_pd(a), b.v)};                                                     \
    }                                                                                              \
    [[gnu::always_inline]] inline v8& operator op##=(v8& a, v8 b) noexcept {                       \
        return a = a op b;                                                                         \
    }                                                                                              \
    [[gnu::always_inline]] inline v8& operator op##=(v8& a, double b) noexcept {                   \
        return a = a op b;                                                                         \
    }
#define HYDRIX_V8_COMPARE(op, predicate)                                                           \
    [[gnu::always_inline]] inline mask8 operator op(v8 a, v8 b) noexcept {                         \
        return mask8{_mm512_cmp_pd_mask(a.v, b.v, predicate)};                                     \
    }                                                                                              \
    [[gnu::always_inline]] inline mask8 operator op(v8 a, double b) noexcept {                     \
        return mask8{_mm512_cmp_pd_mask(a.v, _mm512_set1_pd(b), predicate)};                       \
    }                                                                                              \
    [[gnu::always_inline]] inline mask8 operator op(double a, v8 b) noexcept {                     \
        return mask8{_mm512_cmp_pd_mask(_mm512_set1_pd(a), b.v, predicate)};                       \
    }

HYDRIX_V8_ARITH(+, _mm512_add_pd)
HYDRIX_V8_ARITH(-, _mm512_sub_pd)
HYDRIX_V8_ARITH(*, _mm512_mul_pd)
HYDRIX_V8_ARITH(/, _mm512_div_pd)
HYDRIX_V8_COMPARE(<, _CMP_LT_OQ)
HYDRIX_V8_COMPARE(<=, _CMP_LE_OQ)
HYDRIX_V8_COMPARE(>, _CMP_GT_OQ)
HYDRIX_V8_COMPARE(>=, _CMP_GE_OQ)
HYDRIX_V8_COMPARE(==, _CMP_EQ_OQ)
HYDRIX_V8_COMPARE(!=, _CMP_NEQ_UQ)

#undef HYDRIX_V8_ARITH
#undef HYDRIX_V8_COMPARE

// The sign flipped, as the scalar negation does (also of zero and NaN).
[[gnu::always_inline]] inline v8 operator-(v8 a) noexcept {
    return v8{-a.v};
}
[[gnu::always_inline]] inline mask8 operator&(mask8 a, mask8 b) noexcept {
    return mask8{static_cast<k8>(a.k & b.k)};
}
[[gnu::always_inline]] inline mask8 operator|(mask8 a, mask8 b) noexcept {
    return mask8{static_cast<k8>(a.k | b.k)};
}
[[gnu::always_inline]] inline mask8 operator~(mask8 a) noexcept {
    return mask8{static_cast<k8>(~a.k)};
}

// Sixteen lanes: lanes 0 to 7 in lo, 8 to 15 in hi. Every operator applies
// the eight-lane one to each half; the halves are independent chains issued
// side by side, so one's latency (the divisions, the root, the power)
// overlaps the other's work.
template <class H> struct Pair { H lo, hi; };
using v16 = Pair<v8>;
using mask16 = Pair<mask8>;

#define HYDRIX_PAIR_BINARY(op, R)                                                                  \
    template <class H>                                                                             \
    [[gnu::always_inline]] inline Pair<R> operator op(Pair<H> a, Pair<H> b) noexcept {             \
        return Pair<R>{a.lo op b.lo, a.hi op b.hi};                                                \
    }                                                                                              \
    template <class H>                                                                             \
    [[gnu::always_inline]] inline Pair<R> operator op(Pair<H> a, double b) noexcept {              \
        return Pair<R>{a.lo op b, a.hi op b};                                                      \
    }                                                                                              \
    template <class H>                                                                             \
    [[gnu::always_inline]] inline Pair<R> operator op(double a, Pair<H> b) noexcept {              \
        return Pair<R>{a op b.lo, a op b.hi};                                                      \
    }
#define HYDRIX_PAIR_ASSIGN(op)                                                                     \
    template <class H, class B>                                                                    \
    [[gnu::always_inline]] inline Pair<H>& operator op##=(Pair<H>& a, B b) noexcept {              \
        return a = a op b;                                                                         \
    }

HYDRIX_PAIR_BINARY(+, H)
HYDRIX_PAIR_BINARY(-, H)
HYDRIX_PAIR_BINARY(*, H)
HYDRIX_PAIR_BINARY(/, H)
HYDRIX_PAIR_BINARY(<, mask8)
HYDRIX_PAIR_BINARY(<=, mask8)
HYDRIX_PAIR_BINARY(>, mask8)
HYDRIX_PAIR_BINARY(>=, mask8)
HYDRIX_PAIR_BINARY(==, mask8)
HYDRIX_PAIR_BINARY(!=, mask8)
HYDRIX_PAIR_ASSIGN(+)
HYDRIX_PAIR_ASSIGN(-)
HYDRIX_PAIR_ASSIGN(*)
HYDRIX_PAIR_ASSIGN(/)

#undef HYDRIX_PAIR_BINARY
#undef HYDRIX_PAIR_ASSIGN

template <class H> [[gnu::always_inline]] inline Pair<H> operator-(Pair<H> a) noexcept {
    return Pair<H>{-a.lo, -a.hi};
}
template <class H> [[gnu::always_inline]] inline Pair<H> operator&(Pair<H> a, Pair<H> b) noexcept {
    return Pair<H>{a.lo & b.lo, a.hi & b.hi};
}
template <class H> [[gnu::always_inline]] inline Pair<H> operator|(Pair<H> a, Pair<H> b) noexcept {
    return Pair<H>{a.lo | b.lo, a.hi | b.hi};
}
template <class H> [[gnu::always_inline]] inline Pair<H> operator~(Pair<H> a) noexcept {
    return Pair<H>{~a.lo, ~a.hi};
}

} // namespace avx512

template <> struct Lanes<avx512::v8> {
    using V = avx512::v8;
    using Mask = avx512::mask8;
    static constexpr bool scalar = false;
    // The evaluation ends early only when every lane is refused.
    [[gnu::always_inline]] static bool none(Mask m) noexcept { return m.k == 0; }
    [[gnu::always_inline]] static Mask both(Mask a, Mask b) noexcept { return a & b; }
    // |x| below infinity: neither an infinity nor a NaN.
    [[gnu::always_inline]] static Mask finite(V x) noexcept {
        return Mask{avx512::less(avx512::abs(x.v), _mm512_set1_pd(__builtin_inf()))};
    }
    [[gnu::always_inline]] static V splat(double x) noexcept { return V{_mm512_set1_pd(x)}; }
    [[gnu::always_inline]] static V select(Mask m, V a, V b) noexcept {
        return V{_mm512_mask_mov_pd(b.v, m.k, a.v)};
    }
    [[gnu::always_inline]] static V sqrt(V x) noexcept { return V{_mm512_sqrt_pd(x.v)}; }
    [[gnu::always_inline]] static V exp(V x) noexcept { return V{avx512::exp(x.v)}; }
    [[gnu::always_inline]] static V ten_to(V x) noexcept { return V{avx512::ten_to(x.v)}; }
    [[gnu::always_inline]] static V pow(V x, double e) noexcept { return V{avx512::pow(x.v, e)}; }
    // The scalar logarithm, four lanes a call.
    static V log(V x) noexcept {
        alignas(64) double a[8], r[8];
        _mm512_store_pd(a, x.v);
        log_lanes(*reinterpret_cast<const double(*)[4]>(a), *reinterpret_cast<double(*)[4]>(r));
        log_lanes(*reinterpret_cast<const double(*)[4]>(a + 4),
                  *reinterpret_cast<double(*)[4]>(r + 4));
        return V{_mm512_load_pd(r)};
    }
    [[gnu::always_inline]] static V fabs(V x) noexcept { return V{avx512::abs(x.v)}; }
    [[gnu::always_inline]] static Mask not_(Mask m) noexcept { return ~m; }
    // Row round(x) of a table in each lane, x in [0, R - 1], rounded as the
    // scalar lane rounds it; the rows read by vector loads (avx512::Rows).
    template <int N> struct Row {
        avx512::f8 column[N];
        V operator[](int k) const noexcept { return V{column[k]}; }
    };
    template <int R, int N>
    [[gnu::always_inline]] static Row<N> table_row(const double (&table)[R][N], V x) noexcept {
        static_assert(N % 2 == 0, "rows are read two columns at a time");
        const avx512::i8 index =
            _mm512_and_si512(avx512::bits_of(_mm512_add_pd(x.v, _mm512_set1_pd(0x1.8p52))),
                             _mm512_set1_epi64(0xffff));
        const avx512::Rows<N> rows(table, index);
        Row<N> row;
        if constexpr (N % 8 == 0) {
            // Rows of whole 64-byte lines (the saturation pressure's):
            // eight columns a transpose.
#pragma GCC unroll 4
            for (int c = 0; c < N; c += 8) {
                rows.octet(c, &row.column[c]);
            }
            return row;
        }
#pragma GCC unroll 32
        for (int c = 0; c < N; c += 2) {
            rows.columns(c, row.column[c], row.column[c + 1]);
        }
        return row;
    }
};

// Sixteen lanes as two halves of eight; the exponential and the power with
// one test for a hand-off for the sixteen.
template <> struct Lanes<avx512::v16> {
    using V = avx512::v16;
    using LH = Lanes<avx512::v8>;
    using Mask = avx512::mask16;
    static constexpr bool scalar = false;
    [[gnu::always_inline]] static bool none(Mask m) noexcept { return (m.lo.k | m.hi.k) == 0; }
    [[gnu::always_inline]] static Mask both(Mask a, Mask b) noexcept { return a & b; }
    [[gnu::always_inline]] static Mask finite(V x) noexcept {
        return Mask{LH::finite(x.lo), LH::finite(x.hi)};
    }
    [[gnu::always_inline]] static V splat(double x) noexcept {
        return V{LH::splat(x), LH::splat(x)};
    }
    [[gnu::always_inline]] static V select(Mask m, V a, V b) noexcept {
        return V{LH::select(m.lo, a.lo, b.lo), LH::select(m.hi, a.hi, b.hi)};
    }
    [[gnu::always_inline]] static V sqrt(V x) noexcept { return V{LH::sqrt(x.lo), LH::sqrt(x.hi)}; }
    [[gnu::always_inline]] static V exp(V x) noexcept {
        avx512::k8 redo_lo, redo_hi;
        V y{{avx512::exp_lanes(x.lo.v, redo_lo)}, {avx512::exp_lanes(x.hi.v, redo_hi)}};
        avx512::patch(y.lo.v, y.hi.v, redo_lo, redo_hi, x.lo.v, x.hi.v, 0.0, exp_lane);
        return y;
    }
    [[gnu::always_inline]] static V ten_to(V x) noexcept {
        avx512::k8 redo_lo, redo_hi;
        V y{{avx512::ten_to_core(x.lo.v, redo_lo)}, {avx512::ten_to_core(x.hi.v, redo_hi)}};
        avx512::patch(y.lo.v, y.hi.v, redo_lo, redo_hi, x.lo.v, x.hi.v, 0.0, ten_to_lane);
        return y;
    }
    [[gnu::always_inline]] static V pow(V x, double e) noexcept {
        avx512::k8 redo_lo, redo_hi;
        V y{{avx512::pow_any_core(x.lo.v, e, redo_lo)}, {avx512::pow_any_core(x.hi.v, e, redo_hi)}};
        avx512::patch(y.lo.v, y.hi.v, redo_lo, redo_hi, x.lo.v, x.hi.v, e, pow_lane);
        return y;
    }
    [[gnu::always_inline]] static V log(V x) noexcept { return V{LH::log(x.lo), LH::log(x.hi)}; }
    [[gnu::always_inline]] static V fabs(V x) noexcept { return V{LH::fabs(x.lo), LH::fabs(x.hi)}; }
    [[gnu::always_inline]] static Mask not_(Mask m) noexcept { return ~m; }
    template <class RH> struct Row {
        RH lo, hi;
        V operator[](int k) const noexcept { return V{lo[k], hi[k]}; }
    };
    template <int R, int N>
    [[gnu::always_inline]] static auto table_row(const double (&table)[R][N], V x) noexcept {
        using RH = decltype(LH::table_row(table, x.lo));
        return Row<RH>{LH::table_row(table, x.lo), LH::table_row(table, x.hi)};
    }
};

} // namespace hydrix

#endif
