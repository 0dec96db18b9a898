// The (p, h) state array with AVX2 (this file is compiled for AVX2 and FMA;
// batch.cpp calls it only on a processor that has both): the first try and
// steam's iteration four lanes a block, the liquid's iteration and the
// line's states eight as two halves (on Zen 5's AVX2 path, exp-units per
// state without / with slopes: liquid 13.6 / 20.2 against 15.1 / 22.1 for
// four lanes, mixtures 12.0 / 16.6 against 13.6 / 17.9); every other state
// by the scalar call (ph_lanes.h). Every element has the bits and the
// status of state_at_ph.
#include "batch/batch.h"

#include "batch/lanes_avx2.h"
#include "batch/ph_lanes.h"
#include "saturation/temperature_table.h"
#include "tables/saturation_bracket.h"

#include <immintrin.h>

#include <cstdint>

namespace hydrix {
namespace {

// What the first try needs beside the lane type (ph_lanes.h). AVX2 has no
// conversion between 64-bit integers and doubles: a small non-negative
// integer k is the double 2^52 + k less 2^52, its bits those of 2^52 plus k.
struct Ops {
    [[gnu::always_inline]] static __m256i integer(d4 x) noexcept {
        const d4 shifted = x + 0x1p52;
        return _mm256_sub_epi64(_mm256_castpd_si256(shifted),
                                _mm256_castpd_si256(_mm256_set1_pd(0x1p52)));
    }
    [[gnu::always_inline]] static d4 real(__m256i k) noexcept {
        const __m256i two52 = _mm256_castpd_si256(_mm256_set1_pd(0x1p52));
        return _mm256_castsi256_pd(_mm256_or_si256(k, two52)) - _mm256_set1_pd(0x1p52);
    }
    [[gnu::always_inline]] static d4 trunc(d4 x) noexcept {
        return _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    }
    // Two doubles a lane by one 128-bit load each, unpacked.
    [[gnu::always_inline]] static void pair(const double* base, d4 index, d4& a, d4& b) noexcept {
        alignas(32) std::int64_t at[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), integer(index));
        const __m256d even = _mm256_insertf128_pd(
            _mm256_castpd128_pd256(_mm_loadu_pd(base + at[0])), _mm_loadu_pd(base + at[2]), 1);
        const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(base + at[1])),
                                                 _mm_loadu_pd(base + at[3]), 1);
        a = _mm256_unpacklo_pd(even, odd);
        b = _mm256_unpackhi_pd(even, odd);
    }
    [[gnu::always_inline]] static void binade(d4 p, d4& node, d4& j, d4& m) noexcept {
        const __m256i bits = _mm256_castpd_si256(p);
        const __m256i e = _mm256_srli_epi64(bits, 52); // biased by 1023
        const __m256i eighth = _mm256_and_si256(_mm256_srli_epi64(bits, 49), _mm256_set1_epi64x(7));
        const __m256i k = _mm256_add_epi64(
            _mm256_slli_epi64(
                _mm256_sub_epi64(e, _mm256_set1_epi64x(1023 + saturation_bracket::e_min)), 3),
            eighth);
        node = real(k);
        j = real(eighth);
        m = _mm256_castsi256_pd(
            _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000fffffffffffffLL)),
                            _mm256_set1_epi64x(0x3ff0000000000000LL)));
    }
    // The row of saturation_line::temperature_tabulated: (bits(p) - base)
    // >> shift (below 2^16), held inside the table.
    [[gnu::always_inline]] static d4 temperature_row(d4 p) noexcept {
        using namespace saturation_line;
        const __m256i j = _mm256_srli_epi64(
            _mm256_sub_epi64(_mm256_castpd_si256(p),
                             _mm256_set1_epi64x(static_cast<long long>(temperature_base))),
            temperature_shift);
        const d4 row = real(j);
        const d4 last = _mm256_set1_pd(temperature_rows - 1);
        return _mm256_blendv_pd(row, last, _mm256_cmp_pd(row, last, _CMP_GT_OQ));
    }
};

// The same on eight lanes, four a half.
struct PairOps {
    [[gnu::always_inline]] static d8 trunc(d8 x) noexcept {
        return d8{Ops::trunc(x.lo), Ops::trunc(x.hi)};
    }
    [[gnu::always_inline]] static void pair(const double* base, d8 index, d8& a, d8& b) noexcept {
        Ops::pair(base, index.lo, a.lo, b.lo);
        Ops::pair(base, index.hi, a.hi, b.hi);
    }
    [[gnu::always_inline]] static void binade(d8 p, d8& node, d8& j, d8& m) noexcept {
        Ops::binade(p.lo, node.lo, j.lo, m.lo);
        Ops::binade(p.hi, node.hi, j.hi, m.hi);
    }
    [[gnu::always_inline]] static d8 temperature_row(d8 p) noexcept {
        return d8{Ops::temperature_row(p.lo), Ops::temperature_row(p.hi)};
    }
};

} // namespace

std::size_t state_at_ph_array_avx2(std::size_t n, const double* p, const double* h, bool slopes,
                                   hydrix_ph_state* out, std::int32_t* status) noexcept {
    return slopes ? ph_lanes::states<true, Ops, d4, d8, d4, PairOps, d8>(n, p, h, out, status)
                  : ph_lanes::states<false, Ops, d4, d8, d4, PairOps, d8>(n, p, h, out, status);
}

void state_at_ph_try_avx2(std::size_t n, const double* p, const double* h, PhTry* out) noexcept {
    ph_lanes::tries<Ops, d4>(n, p, h, out);
}

} // namespace hydrix
