// Four states at a time in the 256-bit registers of AVX2, and eight or
// sixteen as pairs of halves: the lane types of numeric/lanes.h for the
// array calls. Included only by the files compiled for AVX2 and FMA
// (batch_avx2.cpp, batch_avx2_steam.cpp, vector_math_test.cpp).
//
// The four arithmetic operators and the square root round each lane exactly
// as the scalar operations do (no contraction: fused multiply-adds appear
// only where vector_math_avx2.h asks for them). The exponential, ten to a
// power and the real power are the vector functions of vector_math_avx2.h,
// which round each lane correctly (lanes near a rounding midpoint take the
// library's scalar function), so every lane has the bits of the scalar
// evaluation. The logarithm of the saturation-temperature start is the
// scalar function, lane by lane. The scalar functions are called out of line
// from a file compiled without AVX2 (lanes_scalar.cpp), so no function shared
// with the scalar library is ever compiled for AVX2.
#ifndef HYDRIX_BATCH_LANES_AVX2_H
#define HYDRIX_BATCH_LANES_AVX2_H

#include "batch/lanes_scalar.h"
#include "batch/vector_math_avx2.h"
#include "numeric/lanes.h"

#include <immintrin.h>

#include <cstdint>

namespace hydrix {

using vector_math::d16;
using vector_math::d4;
using vector_math::d8;
using vector_math::m16;
using vector_math::m4;
using vector_math::m8;

template <> struct Lanes<d4> {
    using Mask = m4;
    static constexpr bool scalar = false;
    // The evaluation ends early only when every lane is refused.
    static bool none(m4 m) noexcept {
        const __m256i v = reinterpret_cast<__m256i>(m);
        return _mm256_testz_si256(v, v) != 0;
    }
    static m4 both(m4 a, m4 b) noexcept { return a & b; }
    // |x| below infinity: neither an infinity nor a NaN (the quiet
    // comparison, false for NaN without raising a flag). Two instructions
    // where the test of the exponent field takes three.
    static m4 finite(d4 x) noexcept {
        constexpr double inf = __builtin_inf();
        return reinterpret_cast<m4>(_mm256_cmp_pd(fabs(x), splat(inf), _CMP_LT_OQ));
    }
    static d4 splat(double x) noexcept { return d4{x, x, x, x}; }
    static d4 select(m4 m, d4 a, d4 b) noexcept {
        return _mm256_blendv_pd(b, a, reinterpret_cast<__m256d>(m));
    }
    static d4 sqrt(d4 x) noexcept { return _mm256_sqrt_pd(x); }
    static d4 exp(d4 x) noexcept { return vector_math::exp(x); }
    static d4 ten_to(d4 x) noexcept { return vector_math::ten_to(x); }
    static d4 log(d4 x) noexcept { return per_lane(x, log_lanes); }
    static d4 fabs(d4 x) noexcept { return reinterpret_cast<d4>(reinterpret_cast<m4>(x) & ~sign); }
    static m4 not_(m4 m) noexcept { return ~m; }
    static d4 pow(d4 x, double e) noexcept { return vector_math::pow(x, e); }
    // Row round(x) of a table in each lane, x in [0, R - 1], rounded as the
    // scalar lane rounds it; the rows read by vector loads (vector_math::Rows).
    template <int N> struct Row {
        d4 column[N];
        d4 operator[](int k) const noexcept { return column[k]; }
    };
    template <int R, int N>
    [[gnu::always_inline]] static Row<N> table_row(const double (&table)[R][N], d4 x) noexcept {
        static_assert(N % 2 == 0, "rows are read two columns at a time");
        const m4 index = reinterpret_cast<m4>(x + 0x1.8p52) & 0xffff;
        const vector_math::Rows<N> rows(table, index);
        Row<N> row;
#pragma GCC unroll 32
        for (int c = 0; c < N; c += 2) {
            rows.columns(c, row.column[c], row.column[c + 1]);
        }
        return row;
    }

  private:
    static constexpr std::int64_t sign = -0x7fffffffffffffff - 1; // the sign bit
    static void store(d4 x, double (&a)[4]) noexcept {
        _mm256_storeu_pd(a, x);
    }
    static d4 load(const double (&a)[4]) noexcept {
        return _mm256_loadu_pd(a);
    }
    static d4 per_lane(d4 x, void (*f)(const double (&)[4], double (&)[4]) noexcept) noexcept {
        double a[4], r[4];
        store(x, a);
        f(a, r);
        return load(r);
    }
};

// Eight or sixteen states at a time, two halves of a narrower lane type
// (batch/pairs_avx2.h): each function applies the narrower one to each half;
// the exponential and the power of eight lanes with one hand-off to the
// scalar library for the eight.
template <class H> struct Lanes<vector_math::Pair<H>> {
    using V = vector_math::Pair<H>;
    using LH = Lanes<H>;
    using Mask = vector_math::Pair<typename LH::Mask>;
    static constexpr bool scalar = false;
    [[gnu::always_inline]] static bool none(Mask m) noexcept { return LH::none(m.lo | m.hi); }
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
    [[gnu::always_inline]] static V exp(V x) noexcept { return vector_math::exp(x); }
    [[gnu::always_inline]] static V ten_to(V x) noexcept { return vector_math::ten_to(x); }
    [[gnu::always_inline]] static V log(V x) noexcept { return V{LH::log(x.lo), LH::log(x.hi)}; }
    [[gnu::always_inline]] static V fabs(V x) noexcept { return V{LH::fabs(x.lo), LH::fabs(x.hi)}; }
    [[gnu::always_inline]] static Mask not_(Mask m) noexcept { return ~m; }
    [[gnu::always_inline]] static V pow(V x, double e) noexcept { return vector_math::pow(x, e); }
    // A table row per half.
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
