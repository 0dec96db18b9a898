// The array calls four states at a time with AVX2 (this file alone is
// compiled for it; batch.cpp calls it only on a processor that has it). Each
// block of four runs the whole-state formulas of state/whole_state.h on the
// vector lane type, so every element gets the bits of the scalar whole-state
// call; the last n mod 4 elements take the scalar call itself.
#include "batch/batch.h"

#include "batch/lanes_avx2.h"
#include "state/state.h"
#include "state/whole_state.h"

#include <limits>

namespace hydrix {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A block of four into four results: every field of an accepted lane (NaN
// for the slopes not asked for), NaN in every field of a refused one. The
// fields are blended as vectors, then each element is written whole.
template <bool Slopes>
std::size_t report(m4 ok, const whole_state::Properties<d4>& s, hydrix_properties* out,
                   std::int32_t* status) noexcept {
    using L = Lanes<d4>;
    const d4 none = L::splat(nan);
    const d4 f[11] = {s.rho,
                      Slopes ? s.drho_dp : none,
                      Slopes ? s.drho_dt : none,
                      s.h,
                      Slopes ? s.dh_dp : none,
                      Slopes ? s.dh_dt : none,
                      s.mu,
                      Slopes ? s.dmu_dp : none,
                      Slopes ? s.dmu_dt : none,
                      s.nu,
                      s.kappa};
    double t[11][4];
#pragma GCC unroll 11
    for (int j = 0; j < 11; ++j) {
        _mm256_storeu_pd(t[j], L::select(ok, f[j], none));
    }
    std::size_t refused = 0;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        out[k] = hydrix_properties{t[0][k], t[1][k], t[2][k], t[3][k], t[4][k], t[5][k],
                                   t[6][k], t[7][k], t[8][k], t[9][k], t[10][k]};
        const std::int32_t st = ok[k] != 0 ? 0 : 2;
        refused += st != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[k] = st;
        }
    }
    return refused;
}

using ScalarState = std::int32_t (*)(double, double, bool, hydrix_properties&) noexcept;

template <bool Slopes, class Block>
std::size_t blocks(Block block, ScalarState single, std::size_t n, const double* p,
                   const double* tc, hydrix_properties* out, std::int32_t* status) noexcept {
    std::size_t refused = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        whole_state::Properties<d4> s{};
        const m4 ok = block(d4(_mm256_loadu_pd(p + i)), d4(_mm256_loadu_pd(tc + i)), s);
        refused += report<Slopes>(ok, s, out + i, status != nullptr ? status + i : nullptr);
    }
    for (; i < n; ++i) {
        const std::int32_t st = single(p[i], tc[i], Slopes, out[i]);
        refused += st != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i] = st;
        }
    }
    return refused;
}

} // namespace

std::size_t liquid_state_array_avx2(std::size_t n, const double* p, const double* tc, bool slopes,
                                    hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return blocks<true>(whole_state::liquid<true, d4>, liquid_state, n, p, tc, out, status);
    }
    return blocks<false>(whole_state::liquid<false, d4>, liquid_state, n, p, tc, out, status);
}

std::size_t steam_state_array_avx2(std::size_t n, const double* p, const double* tc, bool slopes,
                                   hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return blocks<true>(whole_state::steam<true, d4>, steam_state, n, p, tc, out, status);
    }
    return blocks<false>(whole_state::steam<false, d4>, steam_state, n, p, tc, out, status);
}

} // namespace hydrix
