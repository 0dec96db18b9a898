// The blocks of the AVX2 state arrays: the loop over an array in blocks of
// one lane type, then of four, then one by one, and the writing of each
// block's results. Shared by the files compiled for AVX2 (batch_avx2.cpp,
// batch_avx2_steam.cpp); each keeps its own copy (unnamed namespace), built
// with its own flags.
#ifndef HYDRIX_BATCH_BLOCKS_AVX2_H
#define HYDRIX_BATCH_BLOCKS_AVX2_H

#include "batch/lanes_avx2.h"
#include "hydrix_ext.h"
#include "state/whole_state.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace hydrix {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Rows k = 0..3 of the 4 x 4 matrix whose columns are a, b, c, d: lane k of
// each, in that order.
[[gnu::always_inline]] inline void transpose(d4 a, d4 b, d4 c, d4 d, d4 (&row)[4]) noexcept {
    const __m256d ab_even = _mm256_unpacklo_pd(a, b), ab_odd = _mm256_unpackhi_pd(a, b);
    const __m256d cd_even = _mm256_unpacklo_pd(c, d), cd_odd = _mm256_unpackhi_pd(c, d);
    row[0] = _mm256_permute2f128_pd(ab_even, cd_even, 0x20);
    row[1] = _mm256_permute2f128_pd(ab_odd, cd_odd, 0x20);
    row[2] = _mm256_permute2f128_pd(ab_even, cd_even, 0x31);
    row[3] = _mm256_permute2f128_pd(ab_odd, cd_odd, 0x31);
}

// Four lanes into four results: every field of an accepted lane (NaN for
// the slopes not asked for), NaN in every field of a refused one. The
// fields are blended as vectors and transposed, so each result is written
// by three vector stores of its fields 0-3, 4-7 and 8-10: the last of them
// four wide, into the first field of the next result (written next), except
// for the last result, which ends the block.
template <bool Slopes>
[[gnu::always_inline]] inline std::size_t report4(m4 ok, const d4 (&f)[11], hydrix_properties* out,
                                                  std::int32_t* status) noexcept {
    using L = Lanes<d4>;
    const d4 none = L::splat(nan);
    d4 g[12];
#pragma GCC unroll 11
    for (int j = 0; j < 11; ++j) {
        const bool slope = j == 1 || j == 2 || j == 4 || j == 5 || j == 7 || j == 8;
        g[j] = !Slopes && slope ? none : L::select(ok, f[j], none);
    }
    g[11] = none;
    d4 r0[4], r1[4], r2[4];
    transpose(g[0], g[1], g[2], g[3], r0);
    transpose(g[4], g[5], g[6], g[7], r1);
    transpose(g[8], g[9], g[10], g[11], r2);
    static_assert(sizeof(hydrix_properties) == 11 * sizeof(double), "eleven packed doubles");
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        double* o = &out[k].rho;
        _mm256_storeu_pd(o, r0[k]);
        _mm256_storeu_pd(o + 4, r1[k]);
        if (k < 3) {
            _mm256_storeu_pd(o + 8, r2[k]);
        } else {
            _mm_storeu_pd(o + 8, _mm256_castpd256_pd128(r2[k]));
            _mm_store_sd(o + 10, _mm256_extractf128_pd(r2[k], 1));
        }
    }
    // Status 2 where refused, 0 elsewhere: the low halves of the lanes.
    const m4 st = ~ok & 2;
    if (status != nullptr) {
        const __m256i packed = _mm256_permutevar8x32_epi32(
            reinterpret_cast<__m256i>(st), _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(status), _mm256_castsi256_si128(packed));
    }
    return static_cast<std::size_t>(__builtin_popcount(
        static_cast<unsigned>(_mm256_movemask_pd(reinterpret_cast<__m256d>(~ok)))));
}

template <class V> constexpr std::size_t width = sizeof(V) / sizeof(double);

// Vector k (lanes 4k to 4k + 3) of a lane type of one or more vectors.
template <class V> [[gnu::always_inline]] inline auto part(const V& v, std::size_t k) noexcept {
    if constexpr (width<V> == 4) {
        return v;
    } else {
        constexpr std::size_t h = width<decltype(v.lo)> / 4;
        return k < h ? part(v.lo, k) : part(v.hi, k - h);
    }
}

// A block into its results, four by four.
template <bool Slopes, class V, class M>
[[gnu::always_inline]] inline std::size_t report(M ok, const whole_state::Properties<V>& s,
                                                 hydrix_properties* out,
                                                 std::int32_t* status) noexcept {
    const d4 none = Lanes<d4>::splat(nan);
    std::size_t refused = 0;
#pragma GCC unroll 4
    for (std::size_t k = 0; k < width<V> / 4; ++k) {
        const d4 f[11] = {part(s.rho, k),
                          Slopes ? part(s.drho_dp, k) : none,
                          Slopes ? part(s.drho_dt, k) : none,
                          part(s.h, k),
                          Slopes ? part(s.dh_dp, k) : none,
                          Slopes ? part(s.dh_dt, k) : none,
                          part(s.mu, k),
                          Slopes ? part(s.dmu_dp, k) : none,
                          Slopes ? part(s.dmu_dt, k) : none,
                          part(s.nu, k),
                          part(s.kappa, k)};
        refused += report4<Slopes>(part(ok, k), f, out + 4 * k,
                                   status != nullptr ? status + 4 * k : nullptr);
    }
    return refused;
}

template <class V> [[gnu::always_inline]] inline V load(const double* x) noexcept {
    if constexpr (std::is_same_v<V, d4>) {
        return _mm256_loadu_pd(x);
    } else {
        using H = decltype(V{}.lo);
        return V{load<H>(x), load<H>(x + width<H>)};
    }
}

using ScalarArray = std::size_t (*)(std::size_t, const double*, const double*, bool,
                                    hydrix_properties*, std::int32_t*) noexcept;

// Blocks of the lane type Wide (two or four vectors side by side, or one),
// then blocks of four while four or more remain, then the scalar array call
// for the last n mod 4.
template <bool Slopes, class Wide, class BlockWide, class Block4>
std::size_t blocks(BlockWide wide, Block4 four, ScalarArray rest, std::size_t n, const double* p,
                   const double* tc, hydrix_properties* out, std::int32_t* status) noexcept {
    constexpr std::size_t w = width<Wide>;
    std::size_t refused = 0;
    std::size_t i = 0;
    for (; i + w <= n; i += w) {
        // Not cleared: the block fills every field that report() reads
        // (the slopes only with Slopes), and clearing the struct cost a
        // tenth of the block's time.
        whole_state::Properties<Wide> s;
        const auto ok = wide(p + i, tc + i, s);
        refused += report<Slopes>(ok, s, out + i, status != nullptr ? status + i : nullptr);
    }
    for (; i + 4 <= n; i += 4) {
        whole_state::Properties<d4> s;
        const m4 ok = four(p + i, tc + i, s);
        refused += report<Slopes>(ok, s, out + i, status != nullptr ? status + i : nullptr);
    }
    return refused +
           rest(n - i, p + i, tc + i, Slopes, out + i, status != nullptr ? status + i : nullptr);
}

} // namespace
} // namespace hydrix

#endif
