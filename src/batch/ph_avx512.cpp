// The (p, h) state array with AVX-512 (F, DQ, VL: this file is compiled for
// it; batch.cpp calls it only on a processor that has it): the first try,
// the line's states and steam's iteration eight lanes a block, the liquid's
// iteration sixteen, as two vectors side by side whose chains of divisions,
// root and power overlap (8.1 against 9.7 exp-units per liquid state without
// slopes, 11.4 against 13.6 with them); every other state by the scalar
// call (ph_lanes.h). Every element has the bits and the status of
// state_at_ph.
#include "batch/batch.h"

#include "batch/lanes_avx512.h"
#include "batch/ph_lanes.h"
#include "saturation/temperature_table.h"
#include "tables/saturation_bracket.h"

#include <immintrin.h>

#include <cstdint>

namespace hydrix {
namespace {

using avx512::v8;

// What the first try needs beside the lane type (ph_lanes.h).
struct Ops {
    [[gnu::always_inline]] static v8 trunc(v8 x) noexcept {
        return v8{_mm512_roundscale_pd(x.v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)};
    }
    // Two doubles a lane by one 128-bit load each, put together as the
    // table rows of avx512::Rows are (eight loads where two gathers take
    // some four times as long on Zen 5).
    [[gnu::always_inline]] static void pair(const double* base, v8 index, v8& a, v8& b) noexcept {
        alignas(64) std::int64_t at[8];
        _mm512_store_si512(at, _mm512_cvttpd_epi64(index.v));
        const auto two = [&](int k) { return _mm_loadu_pd(base + at[k]); };
        const auto four = [&](int k) {
            const __m256d lo = _mm256_insertf128_pd(_mm256_castpd128_pd256(two(k)), two(k + 2), 1);
            const __m256d hi =
                _mm256_insertf128_pd(_mm256_castpd128_pd256(two(k + 4)), two(k + 6), 1);
            return _mm512_insertf64x4(_mm512_castpd256_pd512(lo), hi, 1);
        };
        const __m512d even = four(0), odd = four(1);
        a = v8{_mm512_unpacklo_pd(even, odd)};
        b = v8{_mm512_unpackhi_pd(even, odd)};
    }
    [[gnu::always_inline]] static void binade(v8 p, v8& node, v8& j, v8& m) noexcept {
        const __m512i bits = _mm512_castpd_si512(p.v);
        const __m512i e = _mm512_srli_epi64(bits, 52); // biased by 1023
        const __m512i eighth = _mm512_and_si512(_mm512_srli_epi64(bits, 49), _mm512_set1_epi64(7));
        const __m512i k = _mm512_add_epi64(
            _mm512_slli_epi64(
                _mm512_sub_epi64(e, _mm512_set1_epi64(1023 + saturation_bracket::e_min)), 3),
            eighth);
        node = v8{_mm512_cvtepi64_pd(k)};
        j = v8{_mm512_cvtepi64_pd(eighth)};
        m = v8{_mm512_castsi512_pd(
            _mm512_or_si512(_mm512_and_si512(bits, _mm512_set1_epi64(0x000fffffffffffffLL)),
                            _mm512_set1_epi64(0x3ff0000000000000LL)))};
    }
    // The row of saturation_line::temperature_tabulated: (bits(p) - base)
    // >> shift, held inside the table.
    [[gnu::always_inline]] static v8 temperature_row(v8 p) noexcept {
        using namespace saturation_line;
        const __m512i j = _mm512_srli_epi64(
            _mm512_sub_epi64(_mm512_castpd_si512(p.v), _mm512_set1_epi64(temperature_base)),
            temperature_shift);
        return v8{_mm512_cvtepu64_pd(_mm512_min_epu64(j, _mm512_set1_epi64(temperature_rows - 1)))};
    }
};

} // namespace

std::size_t state_at_ph_array_avx512(std::size_t n, const double* p, const double* h, bool slopes,
                                     hydrix_ph_state* out, std::int32_t* status) noexcept {
    using avx512::v16;
    return slopes ? ph_lanes::states<true, Ops, v8, v16, v8>(n, p, h, out, status)
                  : ph_lanes::states<false, Ops, v8, v16, v8>(n, p, h, out, status);
}

void state_at_ph_try_avx512(std::size_t n, const double* p, const double* h, PhTry* out) noexcept {
    ph_lanes::tries<Ops, v8>(n, p, h, out);
}

} // namespace hydrix
