// The array calls with AVX-512 (this file and batch_avx512_steam.cpp, the
// steam with slopes, alone are compiled for it; batch.cpp calls them only on
// a processor that has AVX-512F, DQ and VL with the system saving the 512-bit
// registers). Each
// block runs the whole-state formulas of state/whole_state.h on eight or
// sixteen states, one a lane, so every element gets the bits of the scalar
// whole-state call; the last n mod 8 states run as one block of eight.
#include "batch/batch.h"

#include "batch/blocks_avx512.h"
#include "batch/lanes_avx512.h"
#include "liquid/region1.h"
#include "saturation/saturation_line.h"
#include "state/whole_state.h"

namespace hydrix {

// batch_avx512_steam.cpp
std::size_t steam_state_array_avx512_slopes(std::size_t n, const double* p, const double* tc,
                                            hydrix_properties* out, std::int32_t* status) noexcept;

namespace {

// One block, out of line (see liquid_block in batch_avx2.cpp).
template <bool Slopes, class V>
[[gnu::noinline]] typename Lanes<V>::Mask liquid_block(const double* p, const double* tc,
                                                       whole_state::Properties<V>& o) noexcept {
    return whole_state::liquid<Slopes, V>(load<V>(p), load<V>(tc), o);
}

// One block of eight liquid densities, as density_of in liquid.cpp forms
// each: the sub-region 1 tests with S = 0 accepted, then the density with
// the slopes asked for; `lanes` of them written (all eight, or the last
// n mod 8 of an array).
template <bool Deriv>
std::size_t density_block(const double* p, const double* tc, double* rho, double* drhodp,
                          double* drhodt, std::int32_t* status, unsigned lanes) noexcept {
    using L = Lanes<v8>;
    const k8 use = static_cast<k8>((1u << lanes) - 1u);
    // The unused lanes of a last block: 1 bar and 20 °C, an accepted state.
    const f8 none = _mm512_set1_pd(nan);
    const v8 P{_mm512_mask_loadu_pd(_mm512_set1_pd(1.0e5), use, p)};
    const v8 T{_mm512_mask_loadu_pd(_mm512_set1_pd(20.0), use, tc)};
    region1::Region1<v8> s{};
    region1::Slopes<v8> d{};
    mask8 ok = region1::form(s, P, T, true);
    if (!L::none(ok)) {
        ok = L::both(ok, region1::density<Deriv, Deriv>(s, d));
    }
    _mm512_mask_storeu_pd(rho, use, _mm512_mask_mov_pd(none, ok.k, d.value.v));
    if (drhodp != nullptr) {
        _mm512_mask_storeu_pd(drhodp, use, Deriv ? _mm512_mask_mov_pd(none, ok.k, d.ddp.v) : none);
    }
    if (drhodt != nullptr) {
        _mm512_mask_storeu_pd(drhodt, use, Deriv ? _mm512_mask_mov_pd(none, ok.k, d.ddt.v) : none);
    }
    const k8 refused = static_cast<k8>(~ok.k & use);
    if (status != nullptr) {
        _mm256_mask_storeu_epi32(status, use,
                                 _mm256_maskz_mov_epi32(refused, _mm256_set1_epi32(2)));
    }
    return static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(refused)));
}

// One block of steam states without slopes (with slopes:
// batch_avx512_steam.cpp).
template <class V>
[[gnu::noinline]] typename Lanes<V>::Mask steam_block(const double* p, const double* tc,
                                                      whole_state::Properties<V>& o) noexcept {
    return whole_state::steam<false, V>(load<V>(p), load<V>(tc), o);
}

} // namespace

std::size_t liquid_density_array_avx512(std::size_t n, const double* p, const double* tc,
                                        bool deriv, double* rho, double* drhodp, double* drhodt,
                                        std::int32_t* status) noexcept {
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; i += 8) {
        const auto lanes = static_cast<unsigned>(n - i < 8 ? n - i : 8);
        double* dp = drhodp != nullptr ? drhodp + i : nullptr;
        double* dt = drhodt != nullptr ? drhodt + i : nullptr;
        std::int32_t* st = status != nullptr ? status + i : nullptr;
        refused += deriv ? density_block<true>(p + i, tc + i, rho + i, dp, dt, st, lanes)
                         : density_block<false>(p + i, tc + i, rho + i, dp, dt, st, lanes);
    }
    return refused;
}

// Sixteen states a block, with and without slopes: two vectors side by side
// hide the latency of the chain (the root, the power, the divisions).
// Measured on Zen 5 against eight a block: 3.15 against 3.47 exp-units per
// state without slopes, 4.1 against 4.4 with them.
std::size_t liquid_state_array_avx512(std::size_t n, const double* p, const double* tc, bool slopes,
                                      hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return blocks<true, v16>(liquid_block<true, v16>, liquid_block<true, v8>, n, p, tc, out,
                                 status);
    }
    return blocks<false, v16>(liquid_block<false, v16>, liquid_block<false, v8>, n, p, tc, out,
                              status);
}

// Sixteen steam states a block without slopes (2.35 against 2.6 exp-units
// per state for eight, on Zen 5), eight with them.
std::size_t steam_state_array_avx512(std::size_t n, const double* p, const double* tc, bool slopes,
                                     hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return steam_state_array_avx512_slopes(n, p, tc, out, status);
    }
    return blocks<false, v16>(steam_block<v16>, steam_block<v8>, n, p, tc, out, status);
}

void saturation_pressure_array_avx512(std::size_t n, const double* tc, bool deriv, double* psat,
                                      double* dpsatdt) noexcept {
    for (std::size_t i = 0; i < n; i += 8) {
        const auto lanes = static_cast<unsigned>(n - i < 8 ? n - i : 8);
        const k8 use = static_cast<k8>((1u << lanes) - 1u);
        // The unused lanes of a last block at 20 °C, inside the table.
        const v8 t{_mm512_mask_loadu_pd(_mm512_set1_pd(20.0), use, tc + i)};
        v8 ps, dps;
        if (deriv) {
            saturation_line::pressure<true>(ps, dps, t);
            _mm512_mask_storeu_pd(dpsatdt + i, use, dps.v);
        } else {
            saturation_line::pressure<false>(ps, dps, t);
        }
        _mm512_mask_storeu_pd(psat + i, use, ps.v);
    }
}

} // namespace hydrix
