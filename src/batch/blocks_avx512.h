// The blocks of the AVX-512 state arrays: the loop over an array in blocks
// of one lane type, then of eight, then one block of eight for the last
// n mod 8 states; and the writing of each block's results. Shared by the
// files compiled for AVX-512 (batch_avx512.cpp, batch_avx512_steam.cpp);
// each keeps its own copy (unnamed namespace), built with its own flags.
#ifndef HYDRIX_BATCH_BLOCKS_AVX512_H
#define HYDRIX_BATCH_BLOCKS_AVX512_H

#include "batch/lanes_avx512.h"
#include "hydrix_ext.h"
#include "state/whole_state.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace hydrix {
namespace {

using avx512::f8;
using avx512::k8;
using avx512::mask16;
using avx512::mask8;
using avx512::transpose8;
using avx512::v16;
using avx512::v8;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Rows k = 0..7 of the 4 x 8 matrix whose columns are g0..g3, as four
// doubles each, two rows a register: pair[0] holds rows 0 and 2 (in its low
// and high half), pair[1] rows 4 and 6, pair[2] rows 1 and 3, pair[3] rows 5
// and 7 (row4 picks them out).
[[gnu::always_inline]] inline void transpose4x8(f8 g0, f8 g1, f8 g2, f8 g3,
                                                f8 (&pair)[4]) noexcept {
    const f8 t0 = _mm512_unpacklo_pd(g0, g1), t1 = _mm512_unpackhi_pd(g0, g1);
    const f8 t2 = _mm512_unpacklo_pd(g2, g3), t3 = _mm512_unpackhi_pd(g2, g3);
    const __m512i first = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
    const __m512i second = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
    pair[0] = _mm512_permutex2var_pd(t0, first, t2);
    pair[1] = _mm512_permutex2var_pd(t0, second, t2);
    pair[2] = _mm512_permutex2var_pd(t1, first, t3);
    pair[3] = _mm512_permutex2var_pd(t1, second, t3);
}

// Row k of transpose4x8's pairs.
[[gnu::always_inline]] inline __m256d row4(const f8 (&pair)[4], int k) noexcept {
    const f8 p = pair[(k & 1) * 2 + (k >> 2)];
    return (k & 2) == 0 ? _mm512_castpd512_pd256(p) : _mm512_extractf64x4_pd(p, 1);
}

// Eight lanes into eight results: every field of an accepted lane (NaN for
// the slopes not asked for), NaN in every field of a refused one. The fields
// are moved under the mask and transposed, so each result is written by one
// store of its fields 0-7 and one of 8-10: the second four wide, into the
// first field of the next result (written next), except for the last
// result, which ends the block.
template <bool Slopes>
[[gnu::always_inline]] inline std::size_t report8(k8 ok, const f8 (&f)[11], hydrix_properties* out,
                                                  std::int32_t* status) noexcept {
    const f8 none = _mm512_set1_pd(nan);
    f8 g[12];
#pragma GCC unroll 11
    for (int j = 0; j < 11; ++j) {
        const bool slope = j == 1 || j == 2 || j == 4 || j == 5 || j == 7 || j == 8;
        g[j] = !Slopes && slope ? none : _mm512_mask_mov_pd(none, ok, f[j]);
    }
    g[11] = none;
    f8 r[8], q[4];
    transpose8(g, r);
    transpose4x8(g[8], g[9], g[10], g[11], q);
    static_assert(sizeof(hydrix_properties) == 11 * sizeof(double), "eleven packed doubles");
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        double* o = &out[k].rho;
        _mm512_storeu_pd(o, r[k]);
        if (k < 7) {
            _mm256_storeu_pd(o + 8, row4(q, k));
        } else {
            _mm256_mask_storeu_pd(o + 8, 0x7, row4(q, k));
        }
    }
    // Status 2 where refused, 0 elsewhere.
    const k8 refused = static_cast<k8>(~ok);
    if (status != nullptr) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(status),
                            _mm256_maskz_mov_epi32(refused, _mm256_set1_epi32(2)));
    }
    return static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(refused)));
}

template <class V> constexpr std::size_t width = sizeof(V) / sizeof(double);

// The lanes 8k to 8k + 7 of a block and of its mask.
[[gnu::always_inline]] inline f8 part(const v8& v, std::size_t) noexcept {
    return v.v;
}
[[gnu::always_inline]] inline f8 part(const v16& v, std::size_t k) noexcept {
    return k == 0 ? v.lo.v : v.hi.v;
}
[[gnu::always_inline]] inline k8 part(mask8 m, std::size_t) noexcept {
    return m.k;
}
[[gnu::always_inline]] inline k8 part(mask16 m, std::size_t k) noexcept {
    return k == 0 ? m.lo.k : m.hi.k;
}

// A block into its results, eight by eight.
template <bool Slopes, class V, class M>
[[gnu::always_inline]] inline std::size_t report(M ok, const whole_state::Properties<V>& s,
                                                 hydrix_properties* out,
                                                 std::int32_t* status) noexcept {
    const f8 none = _mm512_set1_pd(nan);
    std::size_t refused = 0;
#pragma GCC unroll 2
    for (std::size_t k = 0; k < width<V> / 8; ++k) {
        const f8 f[11] = {part(s.rho, k),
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
        refused += report8<Slopes>(part(ok, k), f, out + 8 * k,
                                   status != nullptr ? status + 8 * k : nullptr);
    }
    return refused;
}

template <class V> [[gnu::always_inline]] inline V load(const double* x) noexcept {
    if constexpr (std::is_same_v<V, v8>) {
        return v8{_mm512_loadu_pd(x)};
    } else {
        return v16{{_mm512_loadu_pd(x)}, {_mm512_loadu_pd(x + 8)}};
    }
}

// Blocks of the lane type Wide (sixteen or eight states), then blocks of
// eight while eight or more remain, then the last n mod 8 states as one
// block of eight whose unused lanes repeat the first of them (the same
// operations, nothing handed off that the first lane does not hand off),
// written through a block of results on the stack.
template <bool Slopes, class Wide, class BlockWide, class Block8>
std::size_t blocks(BlockWide wide, Block8 eight, std::size_t n, const double* p, const double* tc,
                   hydrix_properties* out, std::int32_t* status) noexcept {
    constexpr std::size_t w = width<Wide>;
    std::size_t refused = 0;
    std::size_t i = 0;
    for (; i + w <= n; i += w) {
        // Not cleared: the block fills every field that report() reads
        // (the slopes only with Slopes).
        whole_state::Properties<Wide> s;
        const auto ok = wide(p + i, tc + i, s);
        refused += report<Slopes>(ok, s, out + i, status != nullptr ? status + i : nullptr);
    }
    for (; i + 8 <= n; i += 8) {
        whole_state::Properties<v8> s;
        const mask8 ok = eight(p + i, tc + i, s);
        refused += report<Slopes>(ok, s, out + i, status != nullptr ? status + i : nullptr);
    }
    const std::size_t m = n - i;
    if (m == 0) {
        return refused;
    }
    alignas(64) double pp[8], tt[8];
    for (std::size_t k = 0; k < 8; ++k) {
        pp[k] = p[i + (k < m ? k : 0)];
        tt[k] = tc[i + (k < m ? k : 0)];
    }
    whole_state::Properties<v8> s;
    const mask8 ok = eight(pp, tt, s);
    hydrix_properties block[8];
    std::int32_t block_status[8];
    report<Slopes>(ok, s, block, block_status);
    std::memcpy(out + i, block, m * sizeof(hydrix_properties));
    for (std::size_t k = 0; k < m; ++k) {
        refused += block_status[k] != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i + k] = block_status[k];
        }
    }
    return refused;
}

} // namespace
} // namespace hydrix

#endif
